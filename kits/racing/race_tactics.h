// How the driven cars (opponents, and the player's on autopilot) race among the others. Each
// step, for each one: a slower car ahead in its path is passed on the side with room (round
// the outside in a bend), the driver easing across to run beside it; a car it cannot get
// past yet, or has not drawn level with, sets its speed so that it keeps a gap instead of
// running into it; a car alongside is given room. Clear of them it goes back to the line.
#pragma once

#include <vector>

namespace racing {

struct TacticsCar {
  float along = 0;    // m along the racing line
  float lateral = 0;  // m to the right of it
  float speed = 0;    // m/s along the line
  float offset = 0;   // m right of the line its driver steers for now
  float bend = 0;     // the line's curvature ahead of it, 1/m, + turning right
  // Road (m) from the line to its edge on each side where the car is.
  float roomLeft = 1e9f, roomRight = 1e9f;
  bool driven = false;
  bool onTrack = true;  // cars out of the race are not there
};

struct TacticsOrder {
  float targetOffset = 0;
  float speedCap = 1e9f;  // m/s
};

struct TacticsTuning {
  float lookAhead = 20;     // m, plus a second of the car's speed
  float laneWidth = 2.4f;   // cars further apart across the road pass each other
  float passOffset = 2.9f;  // how far beside a car a pass runs
  float maxOffset = 3.6f;   // m either side of the line the drivers go
  float edgeMargin = 1.6f;  // m a car keeps from the road's edge when off the line
  float followGap = 6;      // m kept behind a car not yet passed, plus 0.3 s of speed
  float bendRadius = 150;   // tighter than this, passes go round the outside
  float alongside = 5;      // m along the line within which two cars are side by side
};

// The orders for every car (a car not driven gets the plain one).
std::vector<TacticsOrder> PlanTactics(const std::vector<TacticsCar>& cars, float lapLength,
                                      const TacticsTuning& tuning = {});

}  // namespace racing
