// The billboards' adverts: taking the two addresses out of a tag, and the whole fetch against
// the local ad server on 127.0.0.1 (a good tag, each failure's message, a server that never
// answers, a slow picture, polling), then the billboards of a built track.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/render.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "platform/web.h"
#include "race/track_billboards.h"
#include "race/track_builder.h"
#include "race/track_fixture.h"
#include "shell/ad_server_settings.h"
#include "shell/ad_tag_manager.h"
#include "support/world.h"
#include "tools/ad_server/local_ad_server.h"

namespace {

using namespace engine;
using Ulmo::AdTagManager;

// Calls ExtractImageUrl directly, with no world or server. Each row gives a tag, the two addresses
// expected out of it, and the message left behind on failure.
TEST(AdTagExtract, TakesThePictureAndImpressionAddresses) {
  struct Case {
    const char* what;
    std::string tag;
    // A failing row expects both addresses empty, even where the picture address was good and only
    // the impression tag was missing, so a caller never gets half a result.
    std::string image, tracking, error;  // error empty: extracted
  };
  // The doubled backslash puts a real backslash before each quote in the tag text. The "&amp;"
  // stays as it is in the extracted address; turning it into "&" belongs to the later fetch.
  const std::string beacon = "<img src=\\'http://ads.test/lg.php?a=1&amp;b=2\\' />";
  const Case cases[] = {
      {"the usual tag", "x <img src=\\'http://ads.test/b.jpg\\'> " + beacon,
       "http://ads.test/b.jpg", "http://ads.test/lg.php?a=1&amp;b=2", ""},
      {"upper-case extension", "<img src=\\'https://ads.test/B.JPG\\'> " + beacon,
       "https://ads.test/B.JPG", "http://ads.test/lg.php?a=1&amp;b=2", ""},
      {"two pictures: the first, from its last http",
       "http://other/ <img src=\\'http://ads.test/one.jpg\\'> http://ads.test/two.jpg " + beacon,
       "http://ads.test/one.jpg", "http://ads.test/lg.php?a=1&amp;b=2", ""},
      {"no picture", "<img src=\\'http://ads.test/b.png\\'> " + beacon, "", "",
       "ExtractImageUrl: jpg token not found."},
      {"a picture with no address", "<img src=\\'/b.jpg\\'> " + beacon, "", "",
       "ExtractImageUrl: http token not found."},
      {"an address that is not a web one", "<img src=\\'httpfile:/etc/b.jpg\\'> " + beacon, "", "",
       "ExtractImageUrl: http token not found."},
      {"no impression tag", "<img src=\\'http://ads.test/b.jpg\\'> nothing more", "", "",
       "ExtractImageUrl: tracking img-tag not found."},
      {"an impression tag that never closes",
       "http://ads.test/b.jpg <img src=\\'http://ads.test/lg", "", "",
       "ExtractImageUrl: tracking img-tag not found."},
      {"an empty impression address", "http://ads.test/b.jpg <img src=\\'\\'>", "", "",
       "ExtractImageUrl: tracking img-tag not found."},
      {"an impression address that is not a web one",
       "http://ads.test/b.jpg <IMG SRC=\\'file:///etc/passwd\\'>", "", "",
       "ExtractImageUrl: tracking img-tag not found."},
      {"the tag's words in any case", "http://ads.test/b.jpg <IMG SRC=\\'http://t.test/x\\'>",
       "http://ads.test/b.jpg", "http://t.test/x", ""},
  };
  for (const Case& c : cases) {
    AdTagManager m;
    // The outputs start non-empty so that a failure which left them untouched would show up
    // against the expected empty strings.
    std::string image = "stale", tracking = "stale";
    // An empty expected error doubles as the expected return value: true for extracted, false for
    // refused.
    EXPECT_EQ(m.ExtractImageUrl(c.tag, image, tracking), c.error.empty()) << c.what;
    EXPECT_EQ(image, c.image) << c.what;
    EXPECT_EQ(tracking, c.tracking) << c.what;
    EXPECT_EQ(m.ErrorMessage(), c.error) << c.what;
  }
}

TEST(AdTagRequest, TheLocationIsEncodedIntoTheQuery) {
  AdTagManager m;
  m.BaseUrl = "http://ads.test/ads/www/delivery/ajs.php";
  m.ZoneId = 7;
  m.Location = "Harbour front & pier 3/é";
  // The argument comes out as cb. In the location a space becomes %20, "&" %26 and "/" %2F, while
  // "é" becomes its two UTF-8 bytes, %C3%A9. A bare "&" would end the loc value early and start
  // another parameter.
  EXPECT_EQ(m.TagRequestUrl(1234),
            "http://ads.test/ads/www/delivery/ajs.php?zoneid=7&cb=1234&charset=windows-1252"
            "&loc=Harbour%20front%20%26%20pier%203%2F%C3%A9");
}

// Each test starts a local server, hangs a billboard on it with Billboard(), runs one frame to
// start the fetch, and then steps frames until it ends.
class AdFetchTest : public testing_support::WorldTest {
 protected:
  // A billboard whose renderer's material the fetch finds for itself.
  AdTagManager& Billboard(const ad_server::LocalAdServer& server, bool polling = false,
                          float pollTime = 120) {
    GameObject& board = GameObject::Create("Billboard");
    auto& mesh = board.AddComponent<MeshRenderer>();
    mesh.material = MakeMaterial("Face", Color::white());
    GameObject& fetcher = GameObject::Create("Fetcher");
    // The fetcher is a child of the board and is never handed the renderer, so the fetch has to
    // find the material on its parent.
    fetcher.transform().SetParent(&board.transform(), false);
    auto& m = fetcher.AddComponent<AdTagManager>();
    // base() is taken from the running server, so the server must be built before the billboard.
    m.BaseUrl = server.base() + ad_server::kTagPath;
    m.Location = "Harbour front";
    m.EnablePolling = polling;
    m.PollTime = pollTime;
    // Holds the material of the latest billboard only; another call replaces it, so check it
    // before building the next board.
    material = mesh.material;
    return m;
  }
  // Failure ends a fetch as well as success, so callers still check ErrorWasThrown(). They run
  // Frames(1) first, so that the wait cannot end before the fetch has begun.
  bool Finished(AdTagManager& m) {
    return FramesUntil([&] { return !m.fetching(); }) && m.DownloadProgress() >= 0;
  }
  MaterialRef material;
};

TEST_F(AdFetchTest, AGoodTagPutsThePictureOnTheBillboardAndCountsOneImpression) {
  ad_server::LocalAdServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  AdTagManager& m = Billboard(server);
  Frames(1);
  ASSERT_TRUE(m.fetching());
  ASSERT_TRUE(Finished(m));
  EXPECT_FALSE(m.ErrorWasThrown()) << m.ErrorMessage();
  ASSERT_TRUE(material->picture);
  EXPECT_EQ(material->picture->width, 320);
  EXPECT_EQ(material->picture->height, 100);
  // Index 1 is the green byte of the first pixel. The tolerance accepts 188 to 212, because JPEG
  // does not keep exact colours.
  EXPECT_NEAR(material->picture->rgba[1], 200, 12);  // the first band is green
  EXPECT_EQ(server.impressions(), 1);                // counted only with its "&amp;" made plain "&"
  std::vector<std::string> seen = server.requests();
  // The requests come in a fixed order: tag, picture, impression. The size is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(seen.size(), 3u);
  // rfind with position 0 is a prefix test. The prefix stops after "cb=", so the value that
  // follows is left open.
  EXPECT_EQ(seen[0].rfind(std::string(ad_server::kTagPath) + "?zoneid=0&cb=", 0), 0u);
  EXPECT_NE(seen[0].find("&charset=windows-1252&loc=Harbour%20front"), std::string::npos);
  EXPECT_EQ(seen[1], ad_server::kPicturePath);
  EXPECT_EQ(seen[2].find("&amp;"), std::string::npos);
  EXPECT_TRUE(log_.Contains(server.base() + seen[2]));  // the impression address, logged
  EXPECT_TRUE(log_.Contains("ok"));                     // and its answer
  EXPECT_EQ(m.DownloadProgress(), 1.0f);
  // Gives a second fetch time to appear before the tag requests are counted again.
  Frames(30);
  EXPECT_EQ(server.tagRequests(), 1);  // once: polling is off
}

// The request counts show how far each fetch got: 0 pictures means it stopped at the tag, 1 means
// the picture was asked for. The old picture must survive even a refused impression, so a new one
// may go up only after the impression has been answered.
TEST_F(AdFetchTest, EachFailureEndsTheFetchWithItsMessageAndTheOldPicture) {
  struct Case {
    const char* what;
    ad_server::Config config;
    std::string message;        // the start of it
    // In the last row the impression is asked for but answered with 500, and the expected count is
    // still 0: impressions() does not count a refused one.
    int pictures, impressions;  // requests the server saw
  };
  ad_server::Config missingTag, empty, huge, tokenless, javascript, missingPicture, notPicture,
      failedImpression;
  missingTag.tagStatus = 404;
  empty.blankTag = true;
  // The filler alone is kMaxTagBytes long, so the address in front takes the tag over the limit.
  // With a jpg in it, a tag that got past the size check would fail with an ExtractImageUrl
  // message instead.
  huge.tag = "{base}/ads/www/images/banner.jpg " + std::string(AdTagManager::kMaxTagBytes, 'x');
  tokenless.tag = "document.write('nothing to see');";
  // The picture half is usable, yet no picture request is expected: both addresses must pass
  // before either is fetched.
  javascript.tag =
      "<img src=\\'{base}/ads/www/images/banner.jpg\\'> <img src=\\'javascript:alert(1)\\'>";
  missingPicture.pictureStatus = 404;
  notPicture.picture = "this is not a picture";
  failedImpression.impressionStatus = 500;
  const Case cases[] = {
      {"tag refused", missingTag, "GetAdImage: Error getting image for zone 0.HTTP/1.1 404", 0, 0},
      {"empty answer", empty, "GetAdImage: Invalid response from server.", 0, 0},
      {"huge tag", huge, "GetAdImage: Invalid response from server.", 0, 0},
      {"no tokens", tokenless, "ExtractImageUrl: jpg token not found.", 0, 0},
      {"impression not a web address", javascript, "ExtractImageUrl: tracking img-tag not found.",
       0, 0},
      {"picture refused", missingPicture, "GetAdImage: Error getting Image.\nHTTP/1.1 404", 1, 0},
      {"not a picture", notPicture, "GetAdImage: Error getting Image.\n", 1, 0},
      {"impression refused", failedImpression,
       "GetAdImage: Error tracking impression.\nHTTP/1.1 500", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case starts the request counts from zero.
    ad_server::LocalAdServer server(c.config);
    ASSERT_TRUE(server.ok()) << server.error();
    AdTagManager& m = Billboard(server);
    // An empty texture serves as a marker. It is compared by pointer below, so replacing it with
    // any other picture fails the case.
    auto before = std::make_shared<Texture2D>();
    material->picture = before;
    Frames(1);
    ASSERT_TRUE(Finished(m));
    EXPECT_TRUE(m.ErrorWasThrown());
    // The table holds only the start of each message, so whatever follows it is not compared.
    EXPECT_EQ(m.ErrorMessage().rfind(c.message, 0), 0u) << m.ErrorMessage();
    EXPECT_TRUE(log_.Contains(m.ErrorMessage(), LogLevel::Warning));
    EXPECT_EQ(material->picture, before);
    EXPECT_EQ(server.pictureRequests(), c.pictures);
    EXPECT_EQ(server.impressions(), c.impressions);
  }
}

TEST_F(AdFetchTest, AStoppedServerIsLoggedAndTheGameCarriesOn) {
  int port = 0;
  {
    ad_server::LocalAdServer probe;
    port = probe.port();
  }  // gone: nothing listens there now
  // Here the fetcher sits on the same object as the renderer, not on a child.
  GameObject& board = GameObject::Create("Billboard");
  board.AddComponent<MeshRenderer>().material = MakeMaterial("Face", Color::white());
  auto& m = board.AddComponent<AdTagManager>();
  m.BaseUrl = "http://127.0.0.1:" + std::to_string(port) + ad_server::kTagPath;
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return !m.fetching(); }));
  EXPECT_TRUE(m.ErrorWasThrown());
  EXPECT_EQ(m.ErrorMessage().rfind("GetAdImage: Error getting image for zone 0.", 0), 0u);
  bool logged = false;
  // Looks for a line that begins with the message; one such line is enough, and the rest of its
  // text is left open.
  for (const LogLine& l : log_.lines())
    logged |= l.text.rfind("GetAdImage: Error getting image for zone 0.", 0) == 0;
  EXPECT_TRUE(logged);
  Frames(5);  // and the frames go on
}

TEST_F(AdFetchTest, AServerThatNeverAnswersHoldsOneFetchWhilePollingEveryFrame) {
  ad_server::Config config;
  config.hangOnTag = true;
  ad_server::LocalAdServer server(config);
  AdTagManager& m = Billboard(server, true, 0);  // a period of 0: a poll every frame
  // Set before the first frame runs, so that the first poll falls on that frame.
  m.FirstPoll = 0;
  Frames(1);
  EXPECT_TRUE(m.fetching());  // the first poll on the first frame
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // The server works in real time, not in frames. Forty sleeps of 2 ms give it at least 80 ms to
    // notice a second request if a poll wrongly sent one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(m.fetching());
  EXPECT_EQ(server.tagRequests(), 1);
  EXPECT_LT(m.DownloadProgress(), 1.0f);
  // The fetcher is a child of the board, so switching off the parent stops it too. No frame runs
  // before the next check: the fetch must end at once.
  m.transform().parent()->gameObject().SetActive(false);  // stops the routine, drops the request
  EXPECT_FALSE(m.fetching());
}

TEST_F(AdFetchTest, ASlowPictureShowsItsProgressRising) {
  ad_server::Config config;
  config.pictureChunks = 8;
  // Eight chunks 60 ms apart spread the picture over roughly half a second, long enough for many
  // frames to sample it.
  config.pictureChunkDelayMs = 60;
  ad_server::LocalAdServer server(config);
  AdTagManager& m = Billboard(server);
  std::vector<float> seen;
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] {
    // Stores a value only when it differs from the last one, and does so before testing for the
    // end, so the final progress is recorded too.
    if (seen.empty() || seen.back() != m.DownloadProgress()) seen.push_back(m.DownloadProgress());
    return !m.fetching();
  }));
  EXPECT_FALSE(m.ErrorWasThrown()) << m.ErrorMessage();
  int between = 0;
  // Counts rises that land strictly between 0 and 1; falls and the final 1 are left out. For
  // example 0, 0.25, 0.5, 1 gives 2, which would be too few.
  for (size_t i = 1; i < seen.size(); ++i)
    if (seen[i] > seen[i - 1] && seen[i] > 0 && seen[i] < 1) ++between;
  EXPECT_GE(between, 3);  // partial steps while the picture comes in
  EXPECT_TRUE(material->picture);
}

TEST_F(AdFetchTest, PollingFetchesAgainAfterThePeriod) {
  ad_server::LocalAdServer server;
  AdTagManager& m = Billboard(server, true, 0.5f);
  m.FirstPoll = 0.2f;
  Frames(6);  // 0.1 s
  EXPECT_EQ(server.tagRequests(), 0);
  // Waiting for the second impression means two whole fetches have run. Exactly two tag requests
  // then shows that no extra poll slipped in.
  ASSERT_TRUE(FramesUntil([&] { return server.impressions() == 2; }));
  EXPECT_EQ(server.tagRequests(), 2);
}

}  // namespace

namespace {

class TrackBillboardsTest : public race_test::TrackSceneTest {
 protected:
  // Searches the scene on each call, so call it after BuildTrack; pointers from before a Restart
  // must not be kept.
  std::vector<AdTagManager*> Fetchers() { return FindObjectsOfType<AdTagManager>(); }
};

TEST_F(TrackBillboardsTest, WithNoServerTheBoardsShowThePosterAndAskNothing) {
  BuildTrack(race_test::LayOrDie(race_test::SquareLoop()));
  GameObject* boards = GameObject::Find("Billboards");
  ASSERT_TRUE(boards);
  ASSERT_EQ(boards->transform().childCount(), track_billboards::kBoards);
  for (int k = 0; k < track_billboards::kBoards; ++k) {
    Transform* face = boards->transform().GetChild(k)->Find("Face");
    ASSERT_TRUE(face);
    auto* mesh = face->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(mesh && mesh->material && mesh->material->picture);
    // Compares pixel bytes rather than pointers, so the boards may share one poster or hold
    // copies.
    EXPECT_EQ(mesh->material->picture->rgba, track_billboards::Poster()->rgba);
  }
  // With no server set there must be no fetcher components at all, not merely idle ones.
  EXPECT_TRUE(Fetchers().empty());
  Frames(5);
  EXPECT_EQ(engine().GetService<WebService>().pendingCount(), 0u);
}

// No frame is run after building, so only the fetchers' fields are checked and nothing need listen
// on these ports.
TEST_F(TrackBillboardsTest, TheServerComesFromTheSettingOrTheCommandLine) {
  struct Case {
    const char* what;
    const char* stored;               // "AdServer", null for none
    std::optional<std::string> flag;  // --ad-server
    std::string expected;             // BaseUrl of every board, empty for no fetch
  };
  // The first stored address ends in a slash and the expected one does not double it. An address
  // that is not a web one leaves the boards without fetchers, just as having none does.
  const Case cases[] = {
      {"stored", "http://127.0.0.1:9/", std::nullopt,
       std::string("http://127.0.0.1:9") + ad_server::kTagPath},
      {"the flag over the setting", "http://127.0.0.1:9", "http://127.0.0.1:10",
       std::string("http://127.0.0.1:10") + ad_server::kTagPath},
      {"not a web address", "file:///etc/passwd", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restart comes first so that boards from the previous case are not counted. The setting, flag
    // and location must all be in place before BuildTrack, because the fetchers are checked
    // straight after it.
    Restart();
    if (c.stored) PlayerPrefs::SetString(AdServerSettings::kServerKey, c.stored);
    // Assigned in every case, so a row without a flag clears it explicitly.
    engine().GetService<RunContext>().adServer = c.flag;
    engine().GetService<RunContext>().adLocation = "Pier 3";
    BuildTrack(race_test::LayOrDie(race_test::SquareLoop()));
    std::vector<AdTagManager*> fetchers = Fetchers();
    if (c.expected.empty()) {
      EXPECT_TRUE(fetchers.empty());
      continue;
    }
    ASSERT_EQ(fetchers.size(), static_cast<size_t>(track_billboards::kBoards));
    for (AdTagManager* f : fetchers) {
      EXPECT_EQ(f->BaseUrl, c.expected);
      EXPECT_EQ(f->Location, "Pier 3");
      EXPECT_EQ(f->ZoneId, 0);
    }
  }
}

}  // namespace
