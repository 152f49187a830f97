// libcurl, opened on the first download rather than linked: its TLS, LDAP, SSH and Kerberos
// dependencies cost several megabytes at start-up, and most runs never fetch anything.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

class CurlLibrary {
 public:
  // The process's libcurl, opened and initialised once (thread-safe); null when it cannot be
  // opened, with the reason in `error`.
  static const CurlLibrary* Shared(std::string* error);
  // Opens `file` and resolves what the web layer calls; null with the reason when it fails.
  static std::unique_ptr<CurlLibrary> Open(const std::string& file, std::string* error);

  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // Named apart from libcurl's own: its headers define some of those as macros.
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_version_info) versionInfo = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_multi_wakeup) multiWakeup = nullptr;

 private:
  CurlLibrary() = default;
  void* handle_ = nullptr;
};

}  // namespace engine
