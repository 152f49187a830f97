#include "platform/json.h"

namespace engine {

std::string WriteJson(const Json& j, int indent, bool* replaced) {
  if (replaced) *replaced = false;
  try {
    return j.dump(indent);
  } catch (const Json::type_error&) {
    // The only error a dump raises is a string that is not UTF-8.
    if (replaced) *replaced = true;
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace engine
