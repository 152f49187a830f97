// The save file's text form of a progress record.
#pragma once

#include <string>

#include "shell/save_data.h"

namespace save_json {

// Indented JSON of the sixteen fields in declaration order. A string that is not valid UTF-8
// is written with U+FFFD in place of its bad bytes, and `replaced` (when given) says so.
std::string Write(const SaveData& record, bool* replaced = nullptr);

// Overwrites the fields of `record` whose keys are present in `text`; other fields keep their
// values and unknown keys are ignored. Text that is not a JSON object, or a known key holding
// the wrong JSON type, changes nothing, returns false and says why in `error`.
bool Read(const std::string& text, SaveData& record, std::string& error);

}  // namespace save_json
