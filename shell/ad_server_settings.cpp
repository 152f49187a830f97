/*
 * Settles the server and page location once into a plain value, choosing between the run's options
 * and the stored settings, and tidies the server so that DeliveryUrl can simply append the
 * script's path.
 */
#include "shell/ad_server_settings.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "shell/ad_tag_manager.h"

AdServerSettings AdServerSettings::Current() {
  AdServerSettings s;
  const engine::RunContext& run = engine::Engine::Current().GetService<engine::RunContext>();
  // An option given for the run wins even when it is empty.
  s.server = run.adServer ? *run.adServer : engine::PlayerPrefs::GetString(kServerKey);
  s.location = run.adLocation ? *run.adLocation
                              : engine::PlayerPrefs::GetString(kLocationKey, kDefaultLocation);
  // rfind from position 0 can match only at the start, so this tests the prefix, and in lower case
  // only.
  if (!s.server.empty() && s.server.rfind("http://", 0) != 0 &&
      s.server.rfind("https://", 0) != 0) {
    engine::Debug::LogError("The ad server \"" + s.server +
                            "\" is not an http or https address: the billboards show the poster");
    s.server.clear();
  }
  while (!s.server.empty() && s.server.back() == '/') s.server.pop_back();
  return s;
}

std::string AdServerSettings::DeliveryUrl() const {
  // The path brings its own leading slash, which is why Current strips those at the server's end.
  return server.empty() ? std::string() : server + Ulmo::AdTagManager::kDeliveryPath;
}
