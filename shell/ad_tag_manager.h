// A billboard's advert from an ad server: asks for the ad tag of a zone, takes the banner
// picture's address and the impression address out of the returned script, downloads the
// picture, fires the impression and puts the picture on the billboard's material. Once at
// start, or on a timer.
#pragma once

#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace engine {
class WebRequest;
}

namespace Ulmo {

class AdTagManager : public engine::Behaviour {
 public:
  // The tag delivery script's path on an ad server.
  static constexpr const char* kDeliveryPath = "/ads/www/delivery/ajs.php";
  // A longer tag is no tag: the servers' scripts are a few hundred bytes.
  static constexpr size_t kMaxTagBytes = 64 * 1024;

  std::string BaseUrl;               // the tag delivery script's address; empty asks nothing
  bool UseBaseUrlAsImageUrl = true;  // not read
  int ZoneId = 0;
  std::string Location;  // sent as the page location
  float PollTime = 120;  // seconds
  float FirstPoll = 0;   // seconds before the first poll
  bool EnablePolling = false;
  engine::MaterialRef AdMaterial;  // found at start when not set

  float DownloadProgress() const { return downloadProgress_; }
  bool ErrorWasThrown() const { return errorWasThrown_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  // Whether a fetch is under way (a poll then waits for the next one).
  bool fetching() const { return fetching_; }

  float _pollTimer = 0;
  float _pollTime = 0;

  engine::Routine GetAdImage();
  // Both addresses, or both empty with ErrorMessage saying why.
  bool ExtractImageUrl(const std::string& tagContent, std::string& imageUrl,
                       std::string& trackingUrl);
  // The tag request's address for this cache-buster.
  std::string TagRequestUrl(long long cacheBuster) const;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  friend struct AdFetchGuard;
  void Fail(std::string message);
  engine::Routine Download(std::shared_ptr<engine::WebRequest> request);

  float downloadProgress_ = 0;
  bool errorWasThrown_ = false;
  std::string errorMessage_;
  bool fetching_ = false;
  std::shared_ptr<engine::WebRequest> current_;
};

// `text` with every byte outside the unreserved set written as %XX, so that it can stand in
// a query.
std::string PercentEncode(const std::string& text);

}  // namespace Ulmo
