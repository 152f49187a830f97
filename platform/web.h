// Web downloads: libcurl (loaded at the first request) on a worker thread, results handed to
// the main thread once a frame (at the start of the frame, SystemPhase::Input), so game code
// only ever sees a request change between frames.
//
//   auto req = WebRequest::Get(url);
//   co_await WaitUntil([req] { return req->isDone(); });
//   if (!req->error().empty()) { ... }
//   auto picture = req->Texture();
//
// Only http and https addresses are fetched (redirects too); anything else fails at once, as
// does every request when libcurl cannot be loaded (logged as an error).
// An answer with a status of 400 or more is an error whose text is its status line
// ("HTTP/1.1 404 Not Found"); its body is still kept.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"

namespace engine {

// What the worker and the main thread share for one request.
struct WebTransfer {
  std::mutex mutex;
  double received = 0;  // bytes so far
  double expected = 0;  // bytes announced, 0 when unknown
  bool finished = false;
  std::string error;
  long responseCode = 0;
  std::string body;
  std::atomic<bool> abort{false};
};

class WebRequest {
 public:
  // Starts a GET on the running engine's web service.
  static std::shared_ptr<WebRequest> Get(const std::string& url);

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // 0..1: the share of the announced size received so far; 1 once done.
  float progress() const { return progress_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  // The HTTP status, 0 when no answer came.
  long responseCode() const { return responseCode_; }
  // The raw bytes of the answer (the text, for a text answer).
  const std::string& body() const { return body_; }
  // The body decoded as a PNG or JPEG picture (once, then kept); null when it is none, with
  // the reason in textureError().
  std::shared_ptr<const Texture2D> Texture();
  const std::string& textureError() const { return textureError_; }
  // Stops the download; it ends with the error "Request aborted" at the next frame.
  void Abort();

  // The service's side.
  explicit WebRequest(std::string url);
  std::shared_ptr<WebTransfer> transfer() const { return transfer_; }
  void FailNow(const std::string& error);
  // Copies what the worker has so far; true once the request is done.
  bool Poll();

 private:
  std::string url_;
  std::shared_ptr<WebTransfer> transfer_;
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  bool decoded_ = false;
  std::shared_ptr<const Texture2D> texture_;
  std::string textureError_;
};

// The running engine's downloads. The worker thread starts with the first request and is
// stopped (its transfers abandoned) when the engine goes away.
class CurlLibrary;

class WebService : public Service {
 public:
  explicit WebService(Engine& engine);
  ~WebService() override;

  void Start(const std::shared_ptr<WebRequest>& request);
  // Requests not yet done.
  size_t pendingCount() const { return pending_.size(); }

 private:
  struct Job;
  void Poll();
  void Work();

  Engine& engine_;
  int system_ = 0;
  std::vector<std::shared_ptr<WebRequest>> pending_;

  std::mutex queueMutex_;
  std::vector<std::shared_ptr<Job>> queue_;  // handed to the worker
  std::atomic<bool> stop_{false};
  const CurlLibrary* curl_ = nullptr;  // loaded with the first request
  void* multi_ = nullptr;              // the worker's CURLM
  std::thread worker_;
};

}  // namespace engine
