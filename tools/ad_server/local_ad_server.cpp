/*
 * Answers HTTP requests on the loopback address with a tag script, a banner picture or an
 * impression reply, chosen by path. The constructor binds the port and starts an accepting thread,
 * which gives each connection its own thread running Serve. Counters and the stop flag are atomic,
 * while the request list and log callback share one mutex. The configuration is settled before the
 * first thread starts and only read afterwards. The destructor raises the stop flag, which the
 * waiting loops poll, then joins the threads.
 */
#include "tools/ad_server/local_ad_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace ad_server {

namespace {

std::string StatusLine(int status) {
  switch (status) {
    case 200:
      return "200 OK";
    case 404:
      return "404 Not Found";
    case 500:
      return "500 Internal Server Error";
    default:
      return std::to_string(status) + " Status";
  }
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The added leading "&" lets the first key match like the others and keeps "zoneid" from matching
// inside a longer name. For "/p?zoneid=7&loc=x" the value starts at 8 and the next "&" is at 9,
// giving "7". A missing key and an empty value both give "", and percent escapes are left as they
// are.
std::string QueryValue(const std::string& target, const std::string& key) {
  size_t q = target.find('?');
  if (q == std::string::npos) return "";
  std::string query = "&" + target.substr(q + 1);
  size_t at = query.find("&" + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return query.substr(at, query.find('&', at) - at);
}

bool SendAll(int c, const std::string& data) {
  for (size_t sent = 0; sent < data.size();) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // hung up into a failed call instead of a SIGPIPE that would end the process.
    ssize_t n = send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The click link's path has no branch in Serve, so following it gets the 404 answer.
std::string StandardTag(const std::string& base, int zone) {
  const std::string z = std::to_string(zone);
  return "var OX_abc = '';\n"
         "OX_abc += \"<\"+\"a href=\\'" +
         base + "/ads/www/delivery/ck.php?zoneid=" + z +
         "\\' target=\\'_blank\\'><\"+\"img src=\\'" + base + kPicturePath +
         "\\' width=\\'320\\' height=\\'100\\' alt=\\'\\' title=\\'\\' border=\\'0\\' /><\"+\"/a>"
         "<\"+\"div id=\\'beacon_" +
         z +
         "\\' style=\\'position: absolute; left: 0px; top: 0px; "
         "visibility: hidden;\\'><\"+\"img src=\\'" +
         base + kImpressionPath + "?bannerid=1&amp;campaignid=1&amp;zoneid=" + z +
         "&amp;cb=4ff0\\' width=\\'0\\' height=\\'0\\' alt=\\'\\' style=\\'width: 0px; height: "
         "0px;\\' /><\"+\"/div>\\n\";\n"
         "document.write(OX_abc);\n";
}

std::string BannerJpeg() {
  const int w = 320, h = 100;
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // Bands are 40 pixels wide, eight in all: x = 100 gives 100 / 40 = 2, which is even and so
      // green.
      bool band = (x / 40) % 2 == 0;
      p[0] = band ? 40 : 220;
      p[1] = band ? 200 : 40;
      p[2] = band ? 90 : 200;
    }
  std::string out;
  // The encoder may hand over its output in several blocks, so the callback appends.
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size));
      },
      &out, w, h, 3, rgb.data(), 90);
  return out;
}

LocalAdServer::LocalAdServer(Config config) : config_(std::move(config)) {
  if (config_.picture.empty()) config_.picture = BannerJpeg();
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  int one = 1;
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
  addr.sin_port = htons(static_cast<uint16_t>(config_.port));
  if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) {
    // The message is built before close, which could overwrite errno.
    error_ =
        "cannot listen on 127.0.0.1:" + std::to_string(config_.port) + ": " + std::strerror(errno);
    close(fd_);
    fd_ = -1;
    return;
  }
  // With port 0 the system picks the port, so the real one is read back for base().
  socklen_t len = sizeof addr;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the connection threads use port_ and config_ without a lock.
  accepter_ = std::thread([this] { Accept(); });
}

LocalAdServer::~LocalAdServer() {
  stop_ = true;
  // The accepting thread goes first, since it may still be adding to connections_.
  if (accepter_.joinable()) accepter_.join();
  for (auto& t : connections_) t.join();
  if (fd_ >= 0) close(fd_);
}

std::vector<std::string> LocalAdServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalAdServer::SetLog(std::function<void(const std::string&)> log) {
  std::lock_guard lock(mutex_);
  log_ = std::move(log);
}

void LocalAdServer::Log(const std::string& line) {
  std::lock_guard lock(mutex_);
  // The callback runs with mutex_ held, so lines never interleave, but it must not call requests()
  // or SetLog, which would lock the same mutex again.
  if (log_) log_(line);
}

void LocalAdServer::Accept() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    // The 20 ms limit lets the loop see stop_; a blocking accept would hold up the destructor's
    // join.
    if (poll(&p, 1, 20) <= 0) continue;
    int c = accept(fd_, nullptr, nullptr);
    if (c >= 0) connections_.emplace_back([this, c] { Serve(c); });
  }
}

void LocalAdServer::Serve(int c) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stop_ && request.size() < 65536) {
    pollfd p{c, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    ssize_t n = recv(c, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  size_t sp = request.find(' ');
  // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so six characters from 4 give "/a?x=1".
  std::string target =
      sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
  std::string path = target.substr(0, target.find('?'));
  {
    // Recorded before the answer goes out, so a client that has its answer can count on finding
    // its request listed.
    std::lock_guard lock(mutex_);
    requests_.push_back(target);
  }

  int status = 404;
  std::string type = "text/plain", body = "no such page";
  int chunks = 1, delay = 0;
  if (path == kTagPath) {
    ++tags_;
    Log("tag for zone " + QueryValue(target, "zoneid") + " (loc " + QueryValue(target, "loc") +
        ")");
    if (config_.hangOnTag) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      close(c);
      return;
    }
    status = config_.tagStatus;
    type = "text/javascript";
    int zone = std::atoi(QueryValue(target, "zoneid").c_str());
    body = config_.tag.empty() ? StandardTag(base(), zone) : config_.tag;
    ReplaceAll(body, "{base}", base());
    if (config_.blankTag) body.clear();
  } else if (path == kPicturePath) {
    ++pictures_;
    Log("picture");
    status = config_.pictureStatus;
    type = "image/jpeg";
    body = config_.picture;
    // At least one, since the piece size below divides by it.
    chunks = std::max(1, config_.pictureChunks);
    delay = config_.pictureChunkDelayMs;
  } else if (path == kImpressionPath) {
    // Counted only when its parameters came apart: "&amp;" left in means a broken client.
    bool whole = target.find("&amp;") == std::string::npos &&
                 !QueryValue(target, "bannerid").empty() && !QueryValue(target, "zoneid").empty();
    status = whole ? config_.impressionStatus : 400;
    // Impressions answered with a configured error status are not counted.
    if (whole && status == 200) {
      int n = ++impressions_;
      Log("impression " + std::to_string(n) + " for zone " + QueryValue(target, "zoneid"));
    }
    body = whole ? "ok" : "bad impression address";
  }

  std::string head = "HTTP/1.1 " + StatusLine(status) + "\r\nContent-Type: " + type +
                     "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n";
  bool sent = SendAll(c, head);
  // Rounded up so the pieces cover the body: 10 bytes in 3 chunks gives pieces of 4, 4 and 2. An
  // empty body gives 0, but then the loop does not run.
  const size_t piece = (body.size() + chunks - 1) / static_cast<size_t>(chunks);
  for (size_t at = 0; sent && at < body.size() && !stop_; at += piece) {
    if (at > 0 && delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    sent = SendAll(c, body.substr(at, piece));
  }
  close(c);
}

}  // namespace ad_server
