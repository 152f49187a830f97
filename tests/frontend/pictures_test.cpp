// The menus' sprites name pictures that ship: each file is under assets/ and holds a
// picture of the size its sprite says.
#include <stb/stb_image.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/scenes/avatars.h"
#include "app/scenes/catalogue.h"
#include "frontend/assets.h"
#include "race/kbr_game_controller.h"
#include "shell/kbr_main_menu.h"
#include "shell/kbr_store_manager.h"
#include "shell/menu_manager.h"
#include "support/world.h"
#include "tournament/tournament_manager.h"

namespace frontend_test {
namespace {

using namespace engine;

class PicturesTest : public testing_support::WorldTest {
 protected:
  void Start(const std::string& scene) {
    if (engine().catalogue().IndexOf(scene) < 0) content::RegisterScenes(engine().catalogue());
    ASSERT_TRUE(engine().StartScene(scene));
    Frames(2);
  }
  // Every sprite on an image of the scene, shown or not; the coin icons' go to `coins`.
  static void AddShown(std::vector<SpriteRef>& out, std::vector<SpriteRef>& coins) {
    for (Image* image : FindObjectsOfType<Image>(true)) {
      if (image->gameObject().name == "CoinIcon") coins.push_back(image->sprite);
      // The tint multiplies the picture: white shows it as drawn.
      if (image->sprite && !image->sprite->texture.empty()) {
        EXPECT_TRUE(image->color.r == 1 && image->color.g == 1 && image->color.b == 1)
            << image->gameObject().name << " tints " << image->sprite->texture;
      }
      if (image->sprite) out.push_back(image->sprite);
    }
  }
  static void ExpectLoads(const Sprite& sprite) {
    SCOPED_TRACE(sprite.name + " -> " + sprite.texture);
    std::string file = frontend::AssetPath(sprite.texture).string();
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr) << "cannot load " << file;
    stbi_image_free(data);
    EXPECT_EQ(w, sprite.width);
    EXPECT_EQ(h, sprite.height);
  }
};

TEST_F(PicturesTest, EveryPictureTheMenusNameShipsAtItsSpriteSize) {
  std::vector<SpriteRef> named;  // sprites that must carry a picture
  std::vector<SpriteRef> all;

  Start("MainMenu");
  auto* menu = FindObjectOfType<Kbr_MainMenu>(true);
  ASSERT_NE(menu, nullptr);
  for (const auto& s : content::AvatarSprites()) named.push_back(s);
  const std::vector<SpriteRef> large = menu->avtarImgLarge;  // the menu goes with its scene
  named.insert(named.end(), large.begin(), large.end());
  const SpriteRef audioOn = menu->MusicOnSelectedSprite, audioOff = menu->UnselectedSprite;
  named.push_back(audioOn);
  named.push_back(audioOff);
  auto* store = FindObjectOfType<Kbr_StoreManager>(true);
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(store->VirtualItems.empty());
  std::set<std::string> icons;
  for (const auto& item : store->VirtualItems) {
    named.push_back(item.Icon);
    if (item.Icon) icons.insert(item.Icon->texture);
  }
  const size_t itemCount = store->VirtualItems.size();
  std::vector<SpriteRef> coins;
  AddShown(all, coins);

  Start("CarMenu");
  AddShown(all, coins);
  auto* tournaments = FindObjectOfType<TournamentManager>(true);
  ASSERT_NE(tournaments, nullptr);
  std::set<std::string> aiPictures;
  for (const auto& s : tournaments->avatarsForAi) {
    named.push_back(s);
    aiPictures.insert(s->texture);
  }
  for (const auto& t : tournaments->tournaments) named.push_back(t.winPrizeTrophy);
  for (const auto& s : tournaments->playerAvatarImages) named.push_back(s);
  auto* carMenu = FindObjectOfType<MenuManager>(true);
  ASSERT_NE(carMenu, nullptr);
  ASSERT_FALSE(carMenu->menuTracks.empty());
  std::map<int, std::string> environmentPicture;
  std::set<std::string> trackPictures;
  for (const auto& t : carMenu->menuTracks) {
    named.push_back(t.image);
    ASSERT_NE(t.image, nullptr) << t.name;
    // A thumbnail shows the track's environment: one picture each, shared by its tracks.
    auto [it, first] = environmentPicture.emplace(t.trackNo, t.image->texture);
    EXPECT_EQ(it->second, t.image->texture) << t.name;
    if (first) {
      EXPECT_TRUE(trackPictures.insert(t.image->texture).second) << t.name;
    }
  }

  GameManager::Instance().CurrentLevel = 1;
  Start("Missions");
  AddShown(all, coins);  // the win dialogs' trophies
  auto* level = FindObjectOfType<Kbr_GameController>(true);
  ASSERT_NE(level, nullptr);
  for (const GameOver& reason : level->States) named.push_back(reason.Icon);

  EXPECT_EQ(coins.size(), 4u) << "the two top bars, the tournament panel and the store";
  named.insert(named.end(), coins.begin(), coins.end());
  for (const auto& s : named) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->texture.empty()) << s->name << " has no picture";
  }
  all.insert(all.end(), named.begin(), named.end());
  // The audio plates tell ON from OFF only if they differ, as the store's icons must.
  EXPECT_NE(audioOn->texture, audioOff->texture);
  EXPECT_EQ(icons.size(), itemCount);
  for (const auto& s : all)
    if (!s->texture.empty()) ExpectLoads(*s);

  // Racers are told apart by their pictures: no two AI racers, nor an AI and the player, share one.
  EXPECT_EQ(aiPictures.size(), tournaments->avatarsForAi.size());
  for (const auto& s : content::AvatarSprites())
    EXPECT_EQ(aiPictures.count(s->texture), 0u) << s->name;
  std::set<std::string> playerPictures;
  for (const auto& s : content::AvatarSprites()) playerPictures.insert(s->texture);
  EXPECT_EQ(playerPictures.size(), content::AvatarSprites().size());
  ASSERT_EQ(large.size(), content::AvatarSprites().size());
  for (size_t i = 0; i < large.size(); ++i)
    EXPECT_EQ(large[i]->texture, content::AvatarSprites()[i]->texture) << large[i]->name;
}

}  // namespace
}  // namespace frontend_test
