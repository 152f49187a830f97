// The coast circuit's water: the object "Ocean" with a waving sea the window draws, and
// things floating on it beyond the beach (buoys in a row, boats, crates dropped off the
// quay's edge).
#pragma once

#include <string>

#include "platform/bounds.h"
#include "platform/scene.h"

namespace coast_water {

// Under `root`, round the dry ground `land` (its x and z).
void Build(engine::GameObject& root, const engine::Bounds& land);

// A floating body of `size` metres (its collider, sample points at its corners), `mass` kg,
// at `position`; its look is a child "Visual".
engine::GameObject& AddFloatingBody(engine::GameObject& parent, const std::string& name,
                                    engine::Vector3 position, engine::Vector3 size, float mass);

}  // namespace coast_water
