// racer-ad-server: a local ad server for the billboards (loopback only).
//
//   racer-ad-server [--port N]
//   racer --ad-server http://127.0.0.1:N ...
//
// Logs one line per tag, picture and impression until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/ad_server/local_ad_server.h"

namespace {
// A signal handler may portably write only a few kinds of object, this type among them, so it just
// sets a flag that main polls.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  ad_server::Config config;
  config.port = 8765;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long port = std::strtol(argv[++i], &end, 10);
      // "80x" leaves the end pointer on the "x" and is refused, as is 70000, which is out of
      // range.
      if (!end || *end || port < 0 || port > 65535) {
        std::fprintf(stderr, "racer-ad-server: --port needs a number from 0 to 65535\n");
        return 2;
      }
      config.port = static_cast<int>(port);
    } else {
      // A "--port" with no value after it also lands here and exits with 2.
      std::fprintf(stderr, "usage: racer-ad-server [--port N]   (default 8765; 0 any free port)\n");
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  ad_server::LocalAdServer server(config);
  if (!server.ok()) {
    std::fprintf(stderr, "racer-ad-server: %s\n", server.error().c_str());
    return 1;
  }
  // The server is already accepting by now, so a request served before this call goes unlogged.
  server.SetLog([](const std::string& line) {
    std::printf("racer-ad-server: %s\n", line.c_str());
    std::fflush(stdout);
  });
  std::printf("racer-ad-server: serving on %s (set --ad-server %s)\n", server.base().c_str(),
              server.base().c_str());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Returning destroys the server, which joins its threads before closing the socket.
  return 0;
}
