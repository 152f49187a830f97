/*
 * Checks how the saved car list and the cars of a scene are brought into line.
 * CheckSaveDataPlayers gets the scene's cars by reference, updates SaveData::Instance->Players,
 * writes lock states back into the same vector and saves the result. The table gives both lists
 * before and after, and a restart then shows what reached the disk. The helper giveUnique, which
 * picks the entries of one list that another lacks, is tested directly without a game.
 */
#include <gtest/gtest.h>

#include "shell/player_data_handler.h"
#include "shell_fixture.h"

namespace {

struct Car {
  const char* name;
  bool locked;
};

// `savedAfter` is the list expected in memory and again after a restart; `sceneLockedAfter`
// follows the order of `scene`.
struct ReconcileCase {
  const char* name;
  std::vector<PlayerStats> saved;
  std::vector<Car> scene;
  std::vector<PlayerStats> savedAfter;
  std::vector<bool> sceneLockedAfter;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of its raw bytes.
void PrintTo(const ReconcileCase& c, std::ostream* os) {
  *os << c.name;
}

class CarListReconciliation : public shell_testing::ShellTest,
                              public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(CarListReconciliation, MatchesTheSavedListToTheScene) {
  const ReconcileCase& c = GetParam();
  LoadFresh();
  // Set in memory only, without a save. The list can therefore be there after the restart only if
  // CheckSaveDataPlayers saved it, even in the row where it leaves the list unchanged.
  SaveData::Instance->Players = c.saved;
  std::vector<PlayerAttributes> cars;
  for (const Car& car : c.scene) {
    PlayerAttributes a;
    a.Name = car.name;
    a.Locked = car.locked;
    cars.push_back(a);
  }
  // The result must be the caller's own vector, not a copy, since the lock states are read from
  // `cars` below.
  std::vector<PlayerAttributes>& out = PlayerDataHandler::CheckSaveDataPlayers(cars);
  EXPECT_EQ(&out, &cars);
  EXPECT_EQ(SaveData::Instance->Players, c.savedAfter);
  std::vector<bool> locked;
  for (const auto& a : cars) locked.push_back(a.Locked);
  EXPECT_EQ(locked, c.sceneLockedAfter);

  // Saved at once, under a hash that verifies at the next start.
  RestartGame();
  LoadFresh();
  EXPECT_EQ(SaveData::Instance->Players, c.savedAfter);
  EXPECT_FALSE(log_.Contains(shell_testing::kModified));
}

// The counts decide what happens to the saved list: a longer scene appends its new cars, a shorter
// one drops the cars it lacks, and equal counts change nothing, even when the names differ. A
// scene car then takes the saved lock only where the same name stands at the same position. With
// A, B saved unlocked and B, A locked in the scene, no position matches, so both stay locked.
INSTANTIATE_TEST_SUITE_P(Table, CarListReconciliation,
                         ::testing::Values(ReconcileCase{"EmptySaveTakesTheScene",
                                                         {},
                                                         {{"A", false}, {"B", true}},
                                                         {{"A", false}, {"B", true}},
                                                         {false, true}},
                                           ReconcileCase{"NewCarAppendedWithSceneLock",
                                                         {{"A", false}, {"B", false}},
                                                         {{"A", true}, {"B", true}, {"C", false}},
                                                         {{"A", false}, {"B", false}, {"C", false}},
                                                         {false, false, false}},
                                           ReconcileCase{"RemovedCarDropped",
                                                         {{"A", false}, {"B", false}, {"C", true}},
                                                         {{"A", true}, {"C", false}},
                                                         {{"A", false}, {"C", true}},
                                                         {false, true}},
                                           ReconcileCase{"ReorderedCarsKeepSceneState",
                                                         {{"A", false}, {"B", false}},
                                                         {{"B", true}, {"A", true}},
                                                         {{"A", false}, {"B", false}},
                                                         {true, true}},
                                           ReconcileCase{"EqualCountsLeaveSaveAlone",
                                                         {{"A", false}, {"X", false}},
                                                         {{"A", true}, {"B", true}},
                                                         {{"A", false}, {"X", false}},
                                                         {false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Entries are matched by name alone: B locked in the small list removes B unlocked from the big
// one. What remains keeps its order and the lock it has in `big`.
TEST(GiveUnique, ReturnsCopiesOfBigEntriesNotInSmall) {
  std::vector<PlayerStats> big{{"A", true}, {"B", false}, {"C", true}};
  EXPECT_EQ(PlayerDataHandler::giveUnique({}, big), big);
  EXPECT_EQ(PlayerDataHandler::giveUnique({{"B", true}}, big),
            (std::vector<PlayerStats>{{"A", true}, {"C", true}}));
  EXPECT_TRUE(PlayerDataHandler::giveUnique(big, {{"C", false}}).empty());
}

}  // namespace
