#pragma once

#include <optional>
#include <string>
#include <vector>

// The name a mistyped one was most likely meant to be: the nearest by edit
// distance (one letter added, dropped or changed per step), if it is near
// enough to be a slip of the fingers rather than another word.
std::optional<std::string> closestName (const std::string& given, const std::vector<std::string>& names);
