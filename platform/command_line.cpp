/*
 * Turns the argument list into a RunOptions and an error text. The parser walks the arguments once
 * from left to right and stops at the first bad one, so options before it are already stored when
 * the error comes back. Rules that join two options are checked after the loop, since either may
 * come first. A repeated option overwrites its earlier value. File names are kept as plain text
 * and not opened here.
 */
#include "platform/command_line.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
// std::stod throws when there is no number or it is out of range, and both become false. `used`
// must reach the end, so "2.5s" fails after 3 of its 4 characters. Infinities, NaN and negatives
// are refused, but `out` may already hold them.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out) && out >= 0;
  } catch (...) {
    return false;
  }
}
// std::from_chars accepts no leading space or '+', and overflow sets `ec`, so "+5" and a value too
// big for T both fail. An unsigned T refuses '-' as well.
template <class T>
bool ParseInteger(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
  return "usage: racer [options]\n"
         "  --scene NAME           start at a scene (default: the consent screen)\n"
         "  --headless             no window; fixed frame time of 1/60 s\n"
         "  --seconds S            end the run after S seconds\n"
         "  --frames N             end the run after N frames\n"
         "  --seed N               seed every random draw (same seed and input, same run)\n"
         "  --input FILE           scripted input, one '<time> <verb> <name>' a line\n"
         "  --autopilot            let the game drive the endless run\n"
         "  --summary FILE|-       write a JSON summary of the run at exit ('-': stdout)\n"
         "  --data-dir DIR         where the save file, settings and analytics go\n"
         "  --screenshot FILE.png  (window only) save the last frame at exit\n"
         "  --unpaced              (window only) draw frames as fast as it can, to measure speed\n"
         "  --ad-server URL        the billboards' ad server (http or https), for this run\n"
         "  --ad-location TEXT     the page location sent with ad requests, for this run\n"
         "  --help                 this text\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  RunOptions& o = cl.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so the loop's own increment then skips it. The next argument is
    // taken even when it looks like an option: "--scene --headless" asks for a scene called
    // "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        cl.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      // An empty value would quietly mean the default (for --data-dir, the player's own data).
      if (out.empty()) {
        cl.error = "option " + a + " needs a value, not an empty one";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--autopilot")
      o.autopilot = true;
    else if (a == "--unpaced")
      o.unpaced = true;
    else if (a == "--scene") {
      if (!value(v)) break;
      o.scene = v;
    } else if (a == "--input") {
      if (!value(v)) break;
      o.inputFile = v;
    } else if (a == "--summary") {
      if (!value(v)) break;
      o.summaryFile = v;
    } else if (a == "--data-dir") {
      if (!value(v)) break;
      o.dataDir = v;
    } else if (a == "--screenshot") {
      if (!value(v)) break;
      o.screenshot = v;
    } else if (a == "--ad-location") {
      if (!value(v)) break;
      o.adLocation = v;
    } else if (a == "--ad-server") {
      if (!value(v)) break;
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
        cl.error = "--ad-server needs an http:// or https:// address, not '" + v + "'";
        break;
      }
      o.adServer = v;
    } else if (a == "--seconds") {
      if (!value(v)) break;
      double s;
      if (!ParseDouble(v, s)) {
        cl.error = "--seconds needs a number of seconds, not '" + v + "'";
        break;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      if (!value(v)) break;
      long long n;
      if (!ParseInteger(v, n) || n < 0) {
        cl.error = "--frames needs a whole number, not '" + v + "'";
        break;
      }
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v)) break;
      uint64_t n;
      if (!ParseInteger(v, n)) {
        cl.error = "--seed needs a whole number, not '" + v + "'";
        break;
      }
      o.seed = n;
    } else {
      cl.error = "unknown option '" + a + "'";
      break;
    }
  }
  // Testing `error` first keeps the message of the earliest problem.
  if (cl.error.empty() && o.screenshot && o.headless)
    cl.error = "--screenshot needs the window; it cannot be used with --headless";
  if (cl.error.empty() && o.unpaced && o.headless)
    cl.error = "--unpaced is for the window; a headless run is never paced";
  return cl;
}

}  // namespace engine
