// Opening the store pages: the game's own page (rate-us) and the publisher's other games.
// The addresses are configuration set on the scene objects.
#pragma once

#include <string>

namespace StoreLinks {
// Opens `url`; an empty address is a scene authoring gap and is logged as a warning.
void Open(const std::string& url, const char* what);
}  // namespace StoreLinks
