#include "app/scenes/tournament_catalogue.h"

#include <memory>
#include <string>
#include <utility>

#include "app/scenes/pictures.h"

namespace content {

namespace {

struct TournamentEntry {
  const char* title;
  int entryFeeCoins;
  int winPrizeCoins;
  const char* trophy;
  const char* trophyPicture;
};

// Winning a cup pays five times its entry fee; losing any race forfeits the fee.
constexpr TournamentEntry kTournaments[] = {
    {"Rookie Cup", 100, 500, "TrophyBronze", "trophy_bronze"},
    {"Highway Masters", 500, 2500, "TrophySilver", "trophy_silver"},
    {"Grand Championship", 1500, 7500, "TrophyGold", "trophy_gold"},
};

constexpr int kAiAvatarCount = 8;

TournamentRacePtr EmptyRace() {
  return std::make_shared<TournamentRace>(std::make_shared<TournamentRacer>(),
                                          std::make_shared<TournamentRacer>());
}

// Every slot and entry exists before the first seeding; the semi-final and final objects
// are placeholders that play replaces.
Tournament MakeTournament(const TournamentEntry& entry) {
  Tournament t;
  t.title = entry.title;
  t.entryFeeCoins = entry.entryFeeCoins;
  t.winPrizeCoins = entry.winPrizeCoins;
  t.winPrizeTrophy = PictureSprite(entry.trophy, entry.trophyPicture);
  for (auto& race : t.quarterFinal) race = EmptyRace();
  for (auto& race : t.semiFinal) race = EmptyRace();
  t.final = EmptyRace();
  return t;
}

}  // namespace

TournamentManager& AddTournamentManager(engine::GameObject& host,
                                        std::vector<engine::SpriteRef> playerAvatarImages) {
  auto& manager = host.AddComponent<TournamentManager>();
  manager.isDebug = false;
  for (int i = 1; i <= kAiAvatarCount; ++i)
    manager.avatarsForAi.push_back(
        PictureSprite("AiAvatar" + std::to_string(i), AiAvatarPicture(i)));
  for (const auto& entry : kTournaments) manager.tournaments.push_back(MakeTournament(entry));
  manager.playerAvatarImages = std::move(playerAvatarImages);
  return manager;
}

}  // namespace content
