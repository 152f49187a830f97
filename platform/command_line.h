// The racer command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RunOptions {
  bool help = false;
  std::optional<std::string> scene;
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  uint64_t seed = 0;
  std::optional<std::string> inputFile;
  bool autopilot = false;
  std::optional<std::string> summaryFile;  // "-" for standard output
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  bool unpaced = false;                   // (window only) no sleeping to the target frame rate
  std::optional<std::string> adServer;    // the billboards' ad server, http(s)://host[:port]
  std::optional<std::string> adLocation;  // the page location sent with ad requests
};

struct CommandLine {
  RunOptions options;
  std::string error;  // empty when the arguments are good
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace engine
