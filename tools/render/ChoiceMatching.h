#pragma once

#include <optional>
#include <string>
#include <vector>

// Lower case, runs of blanks as one, no blanks at either end: "G  / Em"
// and "g / em" compare equal.
std::string normaliseChoiceText (const std::string& text);

// The choice a user named: by its text first, so that "0" names the text
// "0" rather than the first entry, else by its 0-based index.
std::optional<int> matchChoice (const std::vector<std::string>& texts, const std::string& given);
