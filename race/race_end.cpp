#include "race/race_end.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "shell/analytics_events.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "shell/kbr_ads_manager.h"
#include "shell/kbr_save_load.h"
#include "shell/race_settings.h"
#include "shell/save_data.h"

using namespace engine;

namespace {

// Chains `after` behind whatever the hook already held.
template <class... Args>
void Follow(std::function<void(Args...)>& hook,
            std::type_identity_t<std::function<void(Args...)>> after) {
  hook = [before = hook, after](Args... args) {
    if (before) before(args...);
    after(args...);
  };
}

void Put(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

}  // namespace

void RaceEnd::Awake() {
  Ref<RaceEnd> self(this);
  if (racing::RaceManager* r = race.get()) {
    Follow(r->onEndRace, [self](int rank) {
      if (self) self->EndRace(rank);
    });
    Follow(r->onCalculateRaceRewards, [self](int pos) {
      if (self) self->CalculateRaceRewards(pos);
    });
    Follow(r->onPauseRace, [self](bool paused) {
      if (self) self->PauseRace(paused);
    });
  }
  if (racing::RaceDisplay* d = display.get()) {
    Follow(d->onSetRewardText, [self](const std::string& currency, const std::string& vehicle,
                                      const std::string& track) {
      if (self) self->SetRewardText(currency, vehicle, track);
    });
    Follow(d->onSetFailRace, [self](const std::string& title, const std::string& reason) {
      if (self) self->SetFailRace(title, reason);
    });
    Follow(d->onShowRewardPanel, [self] {
      if (self) self->ShowRewardPanel();
    });
    // In a tournament its own result panels take the race-complete panel's place.
    if (InTournament()) d->showCompletePanel = false;
  }
}

void RaceEnd::Start() {
  OfferNext();
  // Leaving the race, the car menu shows this track; a win that opens the next shows that.
  GameManager& gm = GameManager::Instance();
  if (!InTournament()) gm.TrackToShow = gm.CurrentLevel - 1;
}

bool RaceEnd::InTournament() const {
  return GameManager::Instance().Mode == GameManager::SelectedMode::TournamentMode;
}

void RaceEnd::OfferNext() {
  if (InTournament() || !nextOpen) return;
  if (racing::RaceManager* r = race.get()) r->allowNext = nextOpen();
}

void RaceEnd::EndRace(int rank) {
  if (InTournament()) return;
  if (rank == 1 && race) race->CalculateRaceRewards(1);
  // The reward panel of a place that earns nothing says what a win would have.
  racing::RaceDisplay* d = display.get();
  if (rank != 1 && d && !raceRewards.empty() && raceRewards.front().currency >= 1)
    Put(d->rewardVehicle,
        "Finish first to win " + std::to_string(raceRewards.front().currency) + " coins");
  const GameManager& gm = GameManager::Instance();
  if (gm.Mode == GameManager::SelectedMode::FreeMode) {
    // A race type never chosen is the one the race ran: the default.
    std::string type = PlayerPrefs::GetString(RaceSettings::kRaceType, RaceSettings().RaceType);
    AnalyticsEvents::Send(AnalyticsEvents::FreeModeRanked(type, gm.CurrentTrack, rank));
  } else if (gm.Mode == GameManager::SelectedMode::CareerMode && rank == 1) {
    AnalyticsEvents::Send(AnalyticsEvents::LevelComplete(gm.CurrentLevel));
  }
  OfferNext();
}

void RaceEnd::CalculateRaceRewards(int pos) {
  if (pos < 1 || pos > static_cast<int>(raceRewards.size())) return;
  const RaceReward reward = raceRewards[pos - 1];
  auto announce = [this](const std::string& currency, const std::string& vehicle,
                         const std::string& track) {
    if (racing::RaceDisplay* d = display.get()) d->SetRewardText(currency, vehicle, track);
  };
  if (reward.currency >= 1) {
    announce(std::to_string(reward.currency), "", "");
    // Winning the highest unlocked level opens the next one; a level won before pays again
    // and opens nothing.
    SaveData* data = SaveData::Instance.get();
    GameManager& gm = GameManager::Instance();
    if (data && gm.CurrentLevel == data->Level) {
      ++data->Level;
      Kbr_SaveLoad::SaveProgress();
      gm.TrackToShow = gm.CurrentLevel;
    }
  }
  if (!reward.vehicleUnlock.empty() && Unlock(reward.vehicleUnlock, true))
    announce("", reward.vehicleUnlock, "");
  if (!reward.trackUnlock.empty() && Unlock(reward.trackUnlock, false))
    announce("", "", reward.trackUnlock);
}

bool RaceEnd::Unlock(const std::string& name, bool vehicle) {
  const bool stored = PlayerPrefs::HasKey(name);
  if (!stored) PlayerPrefs::SetInt(name, 1);
  SaveData* data = SaveData::Instance.get();
  const int index = IndexOf(vehicle ? vehicleNames : trackNames, name);
  std::vector<bool>* entries = nullptr;
  if (data) entries = vehicle ? &data->Player_Locked : &data->unlockedLevel;
  if (!entries || index < 0 || index >= static_cast<int>(entries->size()))
    return !stored;  // a name the car menu does not list: the setting is all there is
  // The progress record decides: a car bought already is not announced again, and one the
  // setting remembers from before a progress reset is opened again.
  bool open = vehicle ? !(*entries)[index] : ((*entries)[index] || index < data->Level);
  if (open) return false;
  if (vehicle)
    (*entries)[index] = false;  // Player_Locked
  else
    (*entries)[index] = true;  // unlockedLevel
  Kbr_SaveLoad::SaveProgress();
  return true;
}

void RaceEnd::SetRewardText(const std::string& currency, const std::string&, const std::string&) {
  racing::RaceDisplay* d = display.get();
  // An unlock being announced carries no coins; a missing coin label skips the payout.
  if (!d || !d->rewardCurrency || currency.empty()) return;
  int coins = 0;
  auto [end, error] = std::from_chars(currency.data(), currency.data() + currency.size(), coins);
  if (error != std::errc() || end != currency.data() + currency.size()) {
    Debug::LogError("Race reward \"" + currency + "\" is not a number of coins: nothing paid");
    return;
  }
  const int bonus = race && race->newBest() ? kNewBestBonus : 0;
  const int total = CurrencyStore::ClampedSum(coins, bonus);
  Put(d->TimeReward, std::to_string(bonus));
  Put(d->TotalReward, std::to_string(total));
  CurrencyStore::Add(total);
  Kbr_SaveLoad::SaveProgress();
}

void RaceEnd::SetFailRace(const std::string&, const std::string&) {
  Debug::Log(kKnockedOutMessage);
  AnalyticsEvents::Send(AnalyticsEvents::LevelFail(GameManager::Instance().CurrentLevel));
}

void RaceEnd::ShowRewardPanel() {
  Kbr_AdsManager::ShowInterstitial(0);
  racing::RaceDisplay* d = display.get();
  if (!d || !race) return;
  // Only a place from 1 has a highlight; a race that ended without one shows none.
  const int rank = race->result().rank;
  if (rank < 1 || rank > static_cast<int>(d->GlowObjs.size())) return;
  GameObject* glow = d->GlowObjs[rank - 1].get();
  if (!glow) return;
  Tween::Scale(*glow, Vector3::one() * glowScale, glowSeconds)
      .SetEase(Ease::OutBack)
      .SetIgnoreTimeScale();
}

void RaceEnd::PauseRace(bool paused) {
  if (paused) {
    Kbr_AdsManager::ShowInterstitial(0);
    return;
  }
  // The player's sound switch holds over the race's own volume.
  AudioListener::SetPause(SaveData::Instance && !SaveData::Instance->UseAudio);
}
