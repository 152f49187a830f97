/*
 * Runs downloads on one worker thread and hands the results to the main thread. Start queues a job
 * and wakes the worker; Work drives all transfers through one libcurl multi handle and publishes
 * each outcome in the request's WebTransfer under its mutex. Poll, run in the Input phase, copies
 * that outcome into the request and drops it from pending_. The abort and stop flags are atomics
 * that the worker checks as it goes round its loop.
 */
#include "platform/web.h"

#include <algorithm>
#include <cctype>

#include "platform/curl_library.h"
#include "platform/log.h"

namespace engine {

namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool IsWebAddress(const std::string& url) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::string TrimLine(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

const char* kAborted = "Request aborted";

}  // namespace

// ---- request ----

WebRequest::WebRequest(std::string url)
    : url_(std::move(url)), transfer_(std::make_shared<WebTransfer>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
  auto req = std::make_shared<WebRequest>(url);
  if (!IsWebAddress(url)) {
    req->FailNow("Cannot fetch '" + url + "': only http and https addresses are fetched");
    return req;
  }
  Engine::Current().GetService<WebService>().Start(req);
  return req;
}

void WebRequest::FailNow(const std::string& error) {
  // Sets the main thread's fields directly: a request that fails here is not in pending_, so the
  // service would not poll it.
  done_ = true;
  progress_ = 1;
  error_ = error;
  std::lock_guard lock(transfer_->mutex);
  transfer_->finished = true;
  transfer_->error = error;
}

void WebRequest::Abort() {
  // Only raises the flag. The worker sees it in OnProgress or in its own sweep, and the request
  // counts as done once Poll has copied the result.
  transfer_->abort = true;
}

bool WebRequest::Poll() {
  // The first successful poll moved the body out of the transfer, so copying again would lose it.
  if (done_) return true;
  std::lock_guard lock(transfer_->mutex);
  WebTransfer& t = *transfer_;
  if (t.finished) {
    done_ = true;
    progress_ = 1;
    error_ = t.error;
    responseCode_ = t.responseCode;
    body_ = std::move(t.body);
    return true;
  }
  if (t.expected > 0) progress_ = static_cast<float>(std::clamp(t.received / t.expected, 0.0, 1.0));
  return false;
}

std::shared_ptr<const Texture2D> WebRequest::Texture() {
  if (!decoded_ && done_) {
    // Set before decoding, so a picture that fails is not tried again. A call made before the
    // download is done leaves it unset, and a later one can still decode.
    decoded_ = true;
    if (!error_.empty())
      textureError_ = "the download failed: " + error_;
    else
      texture_ = DecodeImage(body_, &textureError_);
  } else if (!done_) {
    textureError_ = "the download has not finished";
  }
  return texture_;
}

// ---- service ----

struct WebService::Job {
  // libcurl holds raw pointers to body, statusLine and errorText, so a job must stay at one
  // address until its easy handle is cleaned up. Only the worker touches these buffers, hence no
  // lock.
  std::shared_ptr<WebTransfer> transfer;
  std::string url;
  CURL* easy = nullptr;
  std::string body;
  std::string statusLine;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  // After a redirect the last status line is the one that counts.
  if (line.rfind("HTTP/", 0) == 0) *static_cast<std::string*>(user) = TrimLine(line);
  return size * count;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<WebTransfer*>(user);
  {
    std::lock_guard lock(t->mutex);
    t->expected = static_cast<double>(total);
    t->received = static_cast<double>(now);
  }
  // A non-zero return makes libcurl end the transfer; Work then reports it as aborted because the
  // flag is set.
  return t->abort ? 1 : 0;
}

}  // namespace

WebService::WebService(Engine& engine) : engine_(engine) {
  system_ = engine_.AddSystem(SystemPhase::Input, [this] { Poll(); });
}

WebService::~WebService() {
  // The order matters: stop_ is set before the wakeup so the worker sees it on waking, and the
  // worker is joined before the multi handle it uses is cleaned up. Jobs it never picked up are
  // marked aborted here; it does the same for its active ones.
  engine_.RemoveSystem(system_);
  stop_ = true;
  if (multi_) curl_->multiWakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  {
    std::lock_guard lock(queueMutex_);
    for (auto& job : queue_) {
      std::lock_guard tl(job->transfer->mutex);
      job->transfer->error = kAborted;
      job->transfer->finished = true;
    }
    queue_.clear();
  }
  if (multi_) curl_->multiCleanup(static_cast<CURLM*>(multi_));
}

void WebService::Start(const std::shared_ptr<WebRequest>& request) {
  // A failed start leaves multi_ null, so the next request tries again.
  if (!multi_) {
    std::string error;
    curl_ = CurlLibrary::Shared(&error);
    if (curl_) {
      multi_ = curl_->multiInit();
      if (!multi_) error = "Could not start a libcurl transfer";
    }
    if (!multi_) {
      request->FailNow("Cannot fetch '" + request->url() + "': " + error);
      return;
    }
  }
  pending_.push_back(request);
  auto job = std::make_shared<Job>();
  job->transfer = request->transfer();
  job->url = request->url();
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(job);
  }
  // Started only once curl_ and multi_ are set, as Work reads both without a lock.
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  curl_->multiWakeup(static_cast<CURLM*>(multi_));
}

void WebService::Poll() {
  std::erase_if(pending_, [](const std::shared_ptr<WebRequest>& r) { return r->Poll(); });
}

void WebService::Work() {
  const CurlLibrary& curl = *curl_;
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::vector<std::shared_ptr<Job>> active;

  auto finish = [&](Job& job, CURLcode rc, bool aborted) {
    // An abort outranks a libcurl error, which outranks a bad status. A 404 arrives as CURLE_OK,
    // so its text is the status line, or "HTTP 404" when there is none.
    long code = 0;
    curl.easyGetinfo(job.easy, CURLINFO_RESPONSE_CODE, &code);
    std::string error;
    if (aborted)
      error = kAborted;
    else if (rc != CURLE_OK)
      error = job.errorText[0] ? TrimLine(job.errorText) : curl.easyStrerror(rc);
    else if (code >= 400)
      error = job.statusLine.empty() ? "HTTP " + std::to_string(code) : job.statusLine;
    // The handle must leave the multi before it is cleaned up. The null then marks the job as
    // finished, which keeps the later loops from finishing it twice.
    curl.multiRemoveHandle(multi, job.easy);
    curl.easyCleanup(job.easy);
    job.easy = nullptr;
    std::lock_guard lock(job.transfer->mutex);
    job.transfer->error = error;
    job.transfer->responseCode = aborted ? 0 : code;
    job.transfer->body = std::move(job.body);
    job.transfer->finished = true;
  };

  while (!stop_) {
    std::vector<std::shared_ptr<Job>> fresh;
    {
      std::lock_guard lock(queueMutex_);
      // Swapping keeps the lock short, so Start does not wait while the handles are set up.
      fresh.swap(queue_);
    }
    for (auto& job : fresh) {
      CURL* e = curl.easyInit();
      job->easy = e;
      curl.easySetopt(e, CURLOPT_URL, job->url.c_str());
      curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl.easySetopt(e, CURLOPT_MAXREDIRS, 5L);
      curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
      curl.easySetopt(e, CURLOPT_CONNECTTIMEOUT, 15L);
      // A transfer that stalls for half a minute is given up.
      curl.easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl.easySetopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
      curl.easySetopt(e, CURLOPT_ACCEPT_ENCODING, "");
      curl.easySetopt(e, CURLOPT_USERAGENT, "Racer/0.1");
      curl.easySetopt(e, CURLOPT_ERRORBUFFER, job->errorText);
      curl.easySetopt(e, CURLOPT_WRITEFUNCTION, OnBody);
      curl.easySetopt(e, CURLOPT_WRITEDATA, &job->body);
      curl.easySetopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
      curl.easySetopt(e, CURLOPT_HEADERDATA, &job->statusLine);
      curl.easySetopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
      curl.easySetopt(e, CURLOPT_XFERINFODATA, job->transfer.get());
      // Without this libcurl does not call OnProgress, and neither progress nor a quick abort
      // would work.
      curl.easySetopt(e, CURLOPT_NOPROGRESS, 0L);
      curl.easySetopt(e, CURLOPT_PRIVATE, job.get());
      curl.multiAddHandle(multi, e);
      active.push_back(job);
    }

    int running = 0;
    curl.multiPerform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl.multiInfoRead(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* job = nullptr;
      curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
      // finish frees the handle, after which msg must not be read, so the result is passed by
      // value.
      if (job) finish(*job, msg->data.result, job->transfer->abort);
    }
    // An abort that lands between two progress calls is caught here.
    for (auto& job : active)
      if (job->easy && job->transfer->abort) finish(*job, CURLE_OK, true);
    std::erase_if(active, [](const std::shared_ptr<Job>& j) { return j->easy == nullptr; });

    // Sleeps until a socket is ready, a wakeup comes or 100 ms pass. Abort sends no wakeup, so the
    // cap bounds how long its flag waits here.
    curl.multiPoll(multi, nullptr, 0, 100, nullptr);
  }
  for (auto& job : active)
    if (job->easy) finish(*job, CURLE_OK, true);
}

}  // namespace engine
