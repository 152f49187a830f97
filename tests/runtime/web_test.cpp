/*
 * Runs WebRequest and CurlLibrary against a real HTTP server that lives inside the test process on
 * the loopback address. A typical case starts requests with WebRequest::Get, runs frames through
 * FramesUntil until isDone() turns true, and then reads status, body, error and texture. The
 * server notes each requested path under a mutex, which lets a test wait for a request to arrive
 * without running a frame. The last case needs no world and checks how a library is opened, shared
 * or refused.
 */
#include "platform/web.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/curl_library.h"
#include "support/world.h"

using namespace engine;

namespace {

// The tests fill this by position, so the field order matters: {"200 OK", "text/plain", "", true}
// is an empty answer with hang set.
struct Reply {
  std::string status = "200 OK";
  std::string contentType = "text/plain";
  std::string body;
  bool hang = false;  // accept, read the request, never answer
};

// A tiny HTTP/1.1 server on 127.0.0.1 with fixed answers by path; one thread per
// connection, each closed after one answer.
class LoopbackServer {
 public:
  // Binding to port 0 lets the system choose a free port, which getsockname reads back for Url().
  // The socket already listens when the constructor returns, so a request made right after it is
  // queued, not refused.
  explicit LoopbackServer(std::map<std::string, Reply> replies) : replies_(std::move(replies)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started in the body, when all members exist: the thread uses connections_ and its
    // connections use mutex_ and seen_, which are declared after accepter_.
    accepter_ = std::thread([this] { Accept(); });
  }
  // The order matters. The flag ends the loops, the accepting thread is joined before connections_
  // is walked because it is the one that adds to it, and the listening socket closes once nothing
  // polls it.
  ~LoopbackServer() {
    stop_ = true;
    accepter_.join();
    for (auto& t : connections_) t.join();
    close(fd_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy made under the lock, because connection threads may still be appending.
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // Waits at most 20 ms at a time, so stop_ is noticed even when no client comes. A bare
      // accept() would block and the destructor's join with it.
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c >= 0) connections_.emplace_back([this, c] { Serve(c); });
    }
  }
  void Serve(int c) {
    std::string request;
    char buf[4096];
    // The header may arrive in several pieces, so the search for the blank line that ends it runs
    // over everything received so far.
    while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // In "GET /tag HTTP/1.1" the spaces are at 3 and 8, so this takes 4 characters from index 4:
    // "/tag". If the client closed without sending anything, npos + 1 wraps to 0 and the path is
    // empty, which gets the 404 answer.
    size_t sp = request.find(' ');
    std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(path);
    }
    // Read without the lock, since nothing changes replies_ after construction.
    auto it = replies_.find(path);
    Reply r =
        it != replies_.end() ? it->second : Reply{"404 Not Found", "text/plain", "no such page"};
    if (r.hang) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      std::string out = "HTTP/1.1 " + r.status + "\r\nContent-Type: " + r.contentType +
                        "\r\nContent-Length: " + std::to_string(r.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + r.body;
      // send() may take only part of a large body such as the one for "/big", so the rest is sent
      // in further rounds. MSG_NOSIGNAL turns a client that has left into an error return instead
      // of a SIGPIPE that would end the test process.
      for (size_t sent = 0; sent < out.size();) {
        ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
    }
    close(c);
  }

  std::map<std::string, Reply> replies_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread accepter_;
  std::vector<std::thread> connections_;  // only touched by the accepting thread until joined
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

// Encodes RGBA pixels in memory: stb hands over the output in pieces and the sink appends them to
// the string passed as context. The sink captures nothing because stb takes a plain function
// pointer. For PNG the last argument is the row length in bytes, for JPEG it is the quality.
std::string Encode(bool png, int w, int h, const std::vector<uint8_t>& rgba) {
  std::string out;
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size));
  };
  if (png)
    stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4);
  else
    stbi_write_jpg_to_func(sink, &out, w, h, 4, rgba.data(), 95);
  return out;
}

// Red, green / blue, half-transparent white.
const std::vector<uint8_t> kPixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 128};

class WebTest : public testing_support::WorldTest {};

TEST_F(WebTest, DownloadsTextAndPicturesFromARoutine) {
  // One colour all over keeps the JPEG loss small enough for the tolerance of 6 used below.
  std::vector<uint8_t> solid(16 * 16 * 4);
  for (size_t i = 0; i < solid.size(); i += 4)
    solid[i] = 200, solid[i + 1] = 40, solid[i + 2] = 90, solid[i + 3] = 255;
  LoopbackServer server(
      {{"/tag", {"200 OK", "text/javascript", "var ad = 'banner.jpg';"}},
       {"/banner.png", {"200 OK", "image/png", Encode(true, 2, 2, kPixels)}},
       {"/photo.jpg", {"200 OK", "image/jpeg", Encode(false, 16, 16, solid)}},
       {"/big", {"200 OK", "application/octet-stream", std::string(1 << 20, 'x')}}});

  // The request is a member so the test can read it after the coroutine has ended. url is set
  // after AddComponent, which relies on Start() waiting for a frame.
  struct Fetcher : Behaviour {
    std::string url;
    std::shared_ptr<WebRequest> req;
    bool resumed = false;
    Routine Fetch() {
      req = WebRequest::Get(url);
      co_await WaitUntil([this] { return req->isDone(); });
      resumed = true;
    }
    void Start() override { StartCoroutine(Fetch()); }
  };
  auto& f = GameObject::Create("Billboard").AddComponent<Fetcher>();
  f.url = server.Url("/tag");
  ASSERT_TRUE(FramesUntil([&] { return f.resumed; }));
  EXPECT_EQ(f.req->error(), "");
  EXPECT_EQ(f.req->responseCode(), 200);
  EXPECT_EQ(f.req->body(), "var ad = 'banner.jpg';");
  EXPECT_EQ(f.req->progress(), 1.0f);
  // Decoding fails separately from downloading: text fetched with status 200 has an empty error()
  // but a textureError().
  EXPECT_EQ(f.req->Texture(), nullptr);
  EXPECT_EQ(f.req->textureError(), "not a PNG or JPEG image");

  auto png = WebRequest::Get(server.Url("/banner.png"));
  auto jpg = WebRequest::Get(server.Url("/photo.jpg"));
  auto big = WebRequest::Get(server.Url("/big"));
  // Holds even if the server has already answered, because results are handed over in a frame.
  EXPECT_FALSE(png->isDone());
  ASSERT_TRUE(FramesUntil([&] { return png->isDone() && jpg->isDone() && big->isDone(); }));
  auto tex = png->Texture();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width, 2);
  EXPECT_EQ(tex->height, 2);
  EXPECT_EQ(tex->rgba, kPixels);  // row 0 is the top row, as written
  auto photo = jpg->Texture();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width, 16);
  EXPECT_NEAR(photo->rgba[0], 200, 6);  // lossy, but close
  EXPECT_NEAR(photo->rgba[2], 90, 6);
  EXPECT_EQ(photo->rgba[3], 255);
  EXPECT_EQ(big->body().size(), size_t{1} << 20);
  EXPECT_EQ(big->progress(), 1.0f);
  // Finished requests leave the service although the test still holds pointers to them.
  EXPECT_EQ(engine().GetService<WebService>().pendingCount(), 0u);
}

TEST_F(WebTest, FailuresCarryTheirReason) {
  LoopbackServer server({});
  auto missing = WebRequest::Get(server.Url("/nothing-here"));

  // A port with nobody listening: the connection is refused at once.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port again asks for a free one. Its number is read back before the socket closes.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);
  auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");

  ASSERT_TRUE(FramesUntil([&] { return missing->isDone() && refused->isDone(); }));
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->body(), "no such page");
  EXPECT_EQ(refused->responseCode(), 0);
  // Matches "Connect" and "connect" alike.
  EXPECT_NE(refused->error().find("onnect"), std::string::npos) << refused->error();
  EXPECT_EQ(refused->Texture(), nullptr);
  EXPECT_EQ(refused->textureError(), "the download failed: " + refused->error());
}

TEST_F(WebTest, OnlyWebAddressesAreFetched) {
  // The address with a space has an accepted scheme and is still refused, with the same message as
  // the others.
  for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://a", "127.0.0.1/x",
                          "http://127.0.0.1/a b", ""}) {
    auto req = WebRequest::Get(url);
    EXPECT_TRUE(req->isDone()) << url;  // at once, without a frame
    EXPECT_EQ(req->error(),
              "Cannot fetch '" + url + "': only http and https addresses are fetched");
    EXPECT_EQ(req->body(), "");
  }
  EXPECT_EQ(engine().FindService<WebService>(), nullptr);  // nothing was started
}

TEST_F(WebTest, ARequestChangesOnlyBetweenFramesAndCanBeAborted) {
  LoopbackServer server(
      {{"/slow", {"200 OK", "text/plain", "", true}}, {"/ok", {"200 OK", "text/plain", "fine"}}});
  auto slow = WebRequest::Get(server.Url("/slow"));
  auto ok = WebRequest::Get(server.Url("/ok"));
  // Without frames nothing is handed over, however long the worker has had.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits until the server has read both requests, so that the pause below gives the worker time
  // to receive the answer. The five-second limit keeps a failure from hanging the run.
  while (server.paths().size() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ok->isDone());
  ASSERT_TRUE(FramesUntil([&] { return ok->isDone(); }));
  EXPECT_EQ(ok->body(), "fine");
  EXPECT_FALSE(slow->isDone());  // the hanging one does not hold the other back
  slow->Abort();
  ASSERT_TRUE(FramesUntil([&] { return slow->isDone(); }));
  EXPECT_EQ(slow->error(), "Request aborted");
  EXPECT_EQ(slow->responseCode(), 0);
}

TEST_F(WebTest, TheEngineGoingAwayAbandonsOpenDownloads) {
  LoopbackServer server({{"/slow", {"200 OK", "text/plain", "", true}}});
  auto slow = WebRequest::Get(server.Url("/slow"));
  Frames(3);
  // The test's own pointer keeps the request alive past the engine, and it stays unfinished.
  engine_.reset();  // joins the worker without waiting for the server
  EXPECT_FALSE(slow->isDone());
  Restart();
}

TEST(CurlLibraryTest, ALibraryThatIsNotLibcurlIsRefusedWithItsReason) {
  struct Case {
    std::string file;
    std::string error;  // the start of the reason
  };
  for (const Case& c : std::vector<Case>{
           {"libcurl-nowhere.so.9", "Could not load libcurl-nowhere.so.9: "},
           {"libm.so.6", "Could not use libm.so.6: it has no curl_global_init"},
       }) {
    std::string error;
    EXPECT_EQ(CurlLibrary::Open(c.file, &error), nullptr) << c.file;
    // rfind from position 0 can only match at the start, so this is a prefix test; the loader's
    // own wording may follow.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  std::string error;
  const CurlLibrary* shared = CurlLibrary::Shared(&error);
  ASSERT_NE(shared, nullptr) << error;
  EXPECT_EQ(CurlLibrary::Shared(&error), shared);  // opened once
}

}  // namespace
