/*
 * Holds all missions in one table that is built on the first call and handed out by reference. The
 * level scene walks its rows to place finish points and items and to fill in clocks and rewards,
 * so a mission is changed here without touching the building code. A row's position is its level
 * number less one.
 */
#include "app/scenes/mission_levels.h"

namespace content {

// Distances are along each circuit's racing line from grid slot 1, in driving order, so the
// finish points come one after another down the road.
const std::vector<MissionLevel>& MissionLevels() {
  // The number of rows must match kMissionCount, because the level scene indexes up to it. In each
  // timed mission the tiers cover 0 to 100 without gaps or overlaps: in CITY ERRANDS, 45 of the 90
  // seconds left is 50 percent, which falls in the last tier and pays 300.
  static const std::vector<MissionLevel> levels{
      {"CITY ERRANDS",
       1,
       1,
       30,
       {{"Reach the gas station", 300, "station"},
        {"Drive under the plaza arch", 650, "gate"},
        {"Park in the marked bay", 1000, "bay"}},
       {{"station", 300, -16}, {"cones", 640, 9}, {"truck", 1000, 11}},
       {{0, 24, 100}, {25, 49, 200}, {50, 100, 300}}},
      {"DESERT DASH",
       2,
       2,
       0,
       {{"Reach the oasis gate", 400, "gate"},
        {"Take the dune hairpin", 950, "gate"},
        {"Reach the nomad camp", 1500, "station"},
        {"Park in the marked bay by the pumps", 2000, "bay"}},
       {{"barrels", 390, 10}, {"station", 1500, -17}, {"truck", 2000, 12}},
       {{0, 29, 150}, {30, 59, 300}, {60, 100, 450}}},
      {"FROZEN DELIVERY",
       3,
       1,
       45,
       {{"Reach the ski lodge", 350, "station"},
        {"Cross the frozen bridge", 900, "gate"},
        {"Park in the marked bay at the cabin", 1400, "bay"}},
       {{"station", 350, -15}, {"cones", 890, 8}, {"truck", 1400, 10}},
       {{0, 29, 200}, {30, 100, 400}}},
      // No clock: a drive round the harbour to learn the car. It pays nothing by time.
      {"HARBOUR PRACTICE",
       4,
       0,
       0,
       {{"Drive to the harbour gate", 300, "gate"},
        {"Reach the lighthouse road", 800, "gate"},
        {"Park in the marked bay at the quay", 1300, "bay"}},
       {{"barrels", 290, 9}, {"truck", 1300, 11}},
       {}},
      {"NIGHT SHIFT",
       1,
       1,
       45,
       {{"Reach the gas station", 250, "station"},
        {"Drive under the first arch", 550, "gate"},
        {"Drive under the second arch", 850, "gate"},
        {"Make the downtown corner", 1200, "gate"},
        {"Park in the marked bay", 1550, "bay"}},
       {{"station", 250, -16}, {"cones", 840, 9}, {"truck", 1550, 11}},
       {{0, 19, 250}, {20, 49, 500}, {50, 100, 750}}},
      {"GRAND TOUR",
       2,
       2,
       30,
       {{"Reach the oasis gate", 450, "gate"},
        {"Take the dune hairpin", 1000, "gate"},
        {"Reach the nomad camp", 1600, "station"},
        {"Cross the dry river", 2100, "gate"},
        {"Park in the marked bay at the finish", 2600, "bay"}},
       {{"barrels", 440, 10}, {"station", 1600, -17}, {"cones", 2090, 9}, {"truck", 2600, 12}},
       {{0, 29, 500}, {30, 59, 1000}, {60, 100, 1500}}},
  };
  // The table is static, so the reference stays valid for the rest of the run.
  return levels;
}

}  // namespace content
