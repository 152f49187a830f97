// A small ad server on 127.0.0.1 for trying the billboards' advert path: it answers the tag
// delivery script with a tag naming its banner picture and its impression address, serves the
// picture, and counts impressions. Loopback only; one thread per connection, each closed
// after one answer.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ad_server {

inline constexpr const char* kTagPath = "/ads/www/delivery/ajs.php";
inline constexpr const char* kPicturePath = "/ads/www/images/banner.jpg";
inline constexpr const char* kImpressionPath = "/ads/www/delivery/lg.php";

struct Config {
  int port = 0;  // 0: any free port
  // The tag's text; empty for the usual one. "{base}" stands for http://127.0.0.1:PORT.
  std::string tag;
  // The picture's bytes; empty for the usual banner (a JPEG).
  std::string picture;
  int tagStatus = 200, pictureStatus = 200, impressionStatus = 200;
  bool hangOnTag = false;  // read the tag request, never answer
  bool blankTag = false;   // answer the tag request with nothing
  // The picture in this many pieces, this far apart (its length announced first).
  int pictureChunks = 1;
  int pictureChunkDelayMs = 0;
};

// The usual tag, as an ad server's delivery script writes it: escaped quotes round the
// picture and the impression addresses, "&amp;" between the impression's parameters.
std::string StandardTag(const std::string& base, int zone);
// The usual banner: 320 x 100, green and magenta bands, as a JPEG.
std::string BannerJpeg();

class LocalAdServer {
 public:
  explicit LocalAdServer(Config config = {});
  ~LocalAdServer();
  LocalAdServer(const LocalAdServer&) = delete;
  LocalAdServer& operator=(const LocalAdServer&) = delete;

  // False when the port could not be had; error() says why.
  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  int tagRequests() const { return tags_; }
  int pictureRequests() const { return pictures_; }
  int impressions() const { return impressions_; }
  // Every request's target (path and query), in order of arrival.
  std::vector<std::string> requests();
  // Called on a connection's thread with one line per request served.
  void SetLog(std::function<void(const std::string&)> log);

 private:
  void Accept();
  void Serve(int connection);
  void Log(const std::string& line);

  Config config_;
  int fd_ = -1;
  int port_ = 0;
  std::string error_;
  std::atomic<bool> stop_{false};
  std::atomic<int> tags_{0}, pictures_{0}, impressions_{0};
  std::thread accepter_;
  std::vector<std::thread> connections_;  // touched by the accepting thread until joined
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::function<void(const std::string&)> log_;
};

}  // namespace ad_server
