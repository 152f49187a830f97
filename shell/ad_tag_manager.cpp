/*
 * Runs each advert as one coroutine, GetAdImage, started from Start or from the timer in Update.
 * It makes three downloads in turn: the tag, the picture the tag names, and the impression
 * address. Download publishes the request in hand through current_, which lets OnDisable abort it.
 * Any failed step goes through Fail and ends the fetch, leaving the billboard's material as it
 * was.
 */
#include "shell/ad_tag_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/web.h"

namespace Ulmo {

namespace {

// Returns a position in the whole text, or npos. A start past the end is held to the end, so the
// iterator stays in range.
size_t FindNoCase(const std::string& text, const std::string& token, size_t from = 0) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  auto it =
      std::search(text.begin() + static_cast<long>(std::min(from, text.size())), text.end(),
                  token.begin(), token.end(), [&](char a, char b) { return lower(a) == lower(b); });
  return it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
}

// The tag comes from a server: only a web address in it is ever fetched.
bool IsWebAddress(const std::string& url) {
  return FindNoCase(url, "http://") == 0 || FindNoCase(url, "https://") == 0;
}

// The search resumes after the inserted text, so a replacement is not itself replaced: "&amp;amp;"
// becomes "&amp;", not "&".
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// Clears the running flag however the fetch ends, also when the routine is stopped; by then
// the billboard may be gone, so it is reached through a checked reference.
struct AdFetchGuard {
  engine::Ref<AdTagManager> owner;
  explicit AdFetchGuard(AdTagManager& m) : owner(&m) { m.fetching_ = true; }
  ~AdFetchGuard() {
    if (owner) owner->fetching_ = false;
  }
};

// Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes; a space, 0x20, becomes
// %20. The bytes are taken as unsigned because isalnum and the index c >> 4 must not get a
// negative value.
std::string PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void AdTagManager::Start() {
  // The period is copied here, so changing PollTime later does not alter the running timer.
  _pollTimer = PollTime;
  _pollTime = FirstPoll;
  if (!AdMaterial) {
    // Walks up from this object and stops at the nearest renderer that has a material.
    for (engine::Transform* t = &transform(); t && !AdMaterial; t = t->parent()) {
      if (auto* renderer = t->gameObject().GetComponent<engine::MeshRenderer>())
        AdMaterial = renderer->material;
    }
  }
  if (!EnablePolling) StartCoroutine(GetAdImage());
}

void AdTagManager::Update() {
  if (!EnablePolling) return;
  _pollTime -= engine::Time::deltaTime();
  if (_pollTime > 0) return;
  // Reset before the check below, so a poll that finds a fetch still running is skipped and the
  // next try comes a full period later.
  _pollTime = _pollTimer;
  // One fetch at a time: a slow server (or a period of 0) would pile them up.
  if (!fetching_) StartCoroutine(GetAdImage());
}

void AdTagManager::OnDisable() {
  // current_ is set only while Download is waiting, so between fetches there is nothing to abort.
  if (current_) current_->Abort();
  current_.reset();
}

std::string AdTagManager::TagRequestUrl(long long cacheBuster) const {
  // The location is text from outside: encoded, it cannot add to the query or break the address.
  return BaseUrl + "?zoneid=" + std::to_string(ZoneId) + "&cb=" + std::to_string(cacheBuster) +
         "&charset=windows-1252&loc=" + PercentEncode(Location);
}

// The message stays readable through ErrorMessage until the next fetch clears it.
void AdTagManager::Fail(std::string message) {
  errorWasThrown_ = true;
  errorMessage_ = std::move(message);
  engine::Debug::LogWarning(errorMessage_);
}

// Waits frame by frame until the request is done, whether it worked or not; the caller must look
// at error() afterwards. The parameter keeps its own share of the request, so OnDisable can drop
// current_ while this loop still uses it.
engine::Routine AdTagManager::Download(std::shared_ptr<engine::WebRequest> request) {
  current_ = request;
  while (!request->isDone()) {
    downloadProgress_ = request->progress();
    co_await engine::NextFrame();
  }
  downloadProgress_ = request->progress();
  current_.reset();
}

engine::Routine AdTagManager::GetAdImage() {
  AdFetchGuard guard(*this);
  errorWasThrown_ = false;
  errorMessage_.clear();

  // A random value of 0.5 gives 1073741823. A value of 1 would give 2147483647, which the min
  // below lowers by one.
  const auto cacheBuster =
      static_cast<long long>(static_cast<double>(engine::Random::value()) * 2147483647.0);
  const std::string url = TagRequestUrl(std::min(cacheBuster, 2147483646LL));
  engine::Debug::Log(url);
  auto tag = engine::WebRequest::Get(url);
  co_await Download(tag);
  if (!tag->error().empty()) {
    Fail("GetAdImage: Error getting image for zone " + std::to_string(ZoneId) + "." + tag->error());
    co_return;
  }
  if (tag->body().empty() || tag->body().size() > kMaxTagBytes) {
    Fail("GetAdImage: Invalid response from server.");
    co_return;
  }

  engine::Debug::Log(tag->body());
  std::string imageUrl, trackingUrl;
  if (!ExtractImageUrl(tag->body(), imageUrl, trackingUrl)) {
    // Passes the text ExtractImageUrl has just stored. Fail takes its argument by value, so moving
    // it back into the same member works on a copy.
    Fail(errorMessage_);
    co_return;
  }

  auto picture = engine::WebRequest::Get(imageUrl);
  co_await Download(picture);
  if (!picture->error().empty()) {
    Fail("GetAdImage: Error getting Image.\n" + picture->error());
    co_return;
  }
  // The picture must decode before the impression is sent, so an unreadable banner is not counted
  // as shown.
  std::shared_ptr<const engine::Texture2D> pixels = picture->Texture();
  if (!pixels) {
    Fail("GetAdImage: Error getting Image.\n" + picture->textureError());
    co_return;
  }

  // The address was written for HTML, where & is escaped; the request needs the plain character
  // between its parameters.
  ReplaceAll(trackingUrl, "&amp;", "&");
  engine::Debug::Log(trackingUrl);
  auto impression = engine::WebRequest::Get(trackingUrl);
  co_await Download(impression);
  if (!impression->error().empty()) {
    Fail("GetAdImage: Error tracking impression.\n" + impression->error());
    co_return;
  }
  engine::Debug::Log(impression->body());

  if (AdMaterial) {
    // A texture of its own: the material keeps it after the download has gone.
    auto texture = std::make_shared<engine::Texture2D>(*pixels);
    AdMaterial->picture = std::move(texture);
  }
}

// Splits the script just after its first ".jpg": the picture's address is looked for before the
// split and the impression's after it. The outputs are filled only once both are found.
bool AdTagManager::ExtractImageUrl(const std::string& tagContent, std::string& imageUrl,
                                   std::string& trackingUrl) {
  imageUrl.clear();
  trackingUrl.clear();
  const size_t jpg = FindNoCase(tagContent, ".jpg");
  if (jpg == std::string::npos) {
    errorMessage_ = "ExtractImageUrl: jpg token not found.";
    return false;
  }
  const std::string head = tagContent.substr(0, jpg + 4);
  const std::string rest = tagContent.substr(jpg + 4);

  // Searching backwards finds the "http" nearest the picture's ending, so a click link earlier in
  // the script is passed over.
  const size_t http = head.rfind("http");
  if (http == std::string::npos || !IsWebAddress(head.substr(http))) {
    errorMessage_ = "ExtractImageUrl: http token not found.";
    return false;
  }
  const std::string image = head.substr(http);

  // The markup sits inside a script string, so its quotes are expected with a backslash before
  // them.
  const std::string imgTag = "img src=\\'";
  const size_t tagAt = FindNoCase(rest, imgTag);
  // A missing tag carries npos through both lines and ends as an empty address, which the check
  // below turns away.
  const size_t start = tagAt == std::string::npos ? tagAt : tagAt + imgTag.size();
  const size_t end = start == std::string::npos ? start : rest.find("\\'", start);
  const std::string tracking =
      end == std::string::npos ? std::string() : rest.substr(start, end - start);
  // An unclosed or empty address, or one that is not a web address, is no tracking tag.
  if (!IsWebAddress(tracking)) {
    errorMessage_ = "ExtractImageUrl: tracking img-tag not found.";
    return false;
  }
  imageUrl = image;
  trackingUrl = tracking;
  return true;
}

}  // namespace Ulmo
