/*
 * Loads libcurl at run time and fills a table of function pointers from it. Open does the loading
 * and checking, and Shared calls it once, runs the global set-up and gives later callers the same
 * pointer or the same failure text. A library returned by Open has all its pointers set and a new
 * enough version, so callers need not test them.
 */
#include "platform/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/log.h"

namespace engine {

namespace {

// The web layer asks for protocol lists by name (CURLOPT_PROTOCOLS_STR), new in 7.85.0; an
// older libcurl would ignore the option and fetch any scheme it knows.
constexpr unsigned kOldestVersion = 0x075500;

// Records only the first missing name, because a non-empty `error` is left alone. Open can
// therefore resolve the whole list and test once at the end.
template <class Fn>
bool Resolve(void* handle, const char* name, Fn& fn, std::string* error) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!fn && error->empty()) *error = std::string("it has no ") + name;
  return fn != nullptr;
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::Open(const std::string& file, std::string* error) {
  error->clear();
  // RTLD_NOW makes unresolved symbols fail here, where they can be reported, and not at a later
  // call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message as it returns it, so it is called once and the result kept.
    const char* why = dlerror();
    *error = "Could not load " + file + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  std::unique_ptr<CurlLibrary> lib(new CurlLibrary);
  // From here the object owns the handle, so the failing return below closes the library through
  // the destructor.
  lib->handle_ = handle;
  std::string missing;
  Resolve(handle, "curl_global_init", lib->globalInit, &missing);
  Resolve(handle, "curl_version_info", lib->versionInfo, &missing);
  Resolve(handle, "curl_easy_init", lib->easyInit, &missing);
  Resolve(handle, "curl_easy_setopt", lib->easySetopt, &missing);
  Resolve(handle, "curl_easy_getinfo", lib->easyGetinfo, &missing);
  Resolve(handle, "curl_easy_cleanup", lib->easyCleanup, &missing);
  Resolve(handle, "curl_easy_strerror", lib->easyStrerror, &missing);
  Resolve(handle, "curl_multi_init", lib->multiInit, &missing);
  Resolve(handle, "curl_multi_cleanup", lib->multiCleanup, &missing);
  Resolve(handle, "curl_multi_add_handle", lib->multiAddHandle, &missing);
  Resolve(handle, "curl_multi_remove_handle", lib->multiRemoveHandle, &missing);
  Resolve(handle, "curl_multi_perform", lib->multiPerform, &missing);
  Resolve(handle, "curl_multi_info_read", lib->multiInfoRead, &missing);
  Resolve(handle, "curl_multi_poll", lib->multiPoll, &missing);
  Resolve(handle, "curl_multi_wakeup", lib->multiWakeup, &missing);
  if (missing.empty()) {
    const curl_version_info_data* info = lib->versionInfo(CURLVERSION_NOW);
    // The version number packs major, minor and patch into a byte each, so 7.85.0 is 0x075500 and
    // a plain comparison orders versions.
    if (!info || info->version_num < kOldestVersion)
      missing = std::string("it is version ") + (info ? info->version : "?") +
                ", 7.85.0 or newer is needed";
  }
  if (!missing.empty()) {
    *error = "Could not use " + file + ": " + missing;
    return nullptr;
  }
  return lib;
}

CurlLibrary::~CurlLibrary() {
  if (handle_) dlclose(handle_);
}

const CurlLibrary* CurlLibrary::Shared(std::string* error) {
  // Opened once and never closed: libcurl's global state is set up once per process, and
  // closing it at exit could pull code from under a late worker.
  static std::once_flag once;
  static const CurlLibrary* lib = nullptr;
  static std::string failure;
  // Threads arriving together wait for the first one. A failure is kept as well, so it is logged
  // once and never retried.
  std::call_once(once, [] {
    std::unique_ptr<CurlLibrary> opened = Open("libcurl.so.4", &failure);
    // If set-up fails, `opened` closes the library on leaving the lambda. If Open failed,
    // release() just yields null and its message stands.
    if (opened && opened->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      failure = "Could not start libcurl";
    else
      lib = opened.release();
    if (!lib) Debug::LogError(failure);
  });
  if (!lib && error) *error = failure;
  return lib;
}

}  // namespace engine
