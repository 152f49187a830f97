// Captions for people: a code name such as "TimeTrial" read as "TIME TRIAL".
#pragma once

#include <string>
#include <string_view>

namespace Orn::UI {

// Upper case, a space at every word start inside the name (a capital after a lower-case
// letter or digit, or the last capital of a run before a lower-case letter); underscores
// become spaces. Text that is already a caption comes back as it was.
std::string Caption(std::string_view codeName);

}  // namespace Orn::UI
