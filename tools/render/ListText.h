#pragma once

#include <string>
#include <vector>

// Items as a sentence lists them: "16 or 24", "16, 24 or 32"; `lastJoin`
// stands between the last two.
std::string listText (const std::vector<std::string>& items, const std::string& lastJoin = " or ");

// The parts of a text between its separators, empty ones included: "a,,b"
// gives "a", "" and "b"; an empty text one empty part.
std::vector<std::string> splitText (const std::string& text, char separator);
