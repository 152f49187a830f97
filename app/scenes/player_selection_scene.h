// "PlayerSelection": the missions' car selection, the garage's cars on a stage.
#pragma once

namespace content {

void BuildPlayerSelection();

}  // namespace content
