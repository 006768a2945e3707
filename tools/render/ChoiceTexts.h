#pragma once

#include <string>
#include <vector>

// The texts of a choice parameter's choices, as the plug-in shows them, in
// choice order. The renderer matches what a user typed against them, lists
// them and echoes them from here.
std::vector<std::string> choiceTextsOf (int parameterIndex);

// "\"Mono\"": a choice text as messages show it, blanks kept.
std::string quotedChoice (const std::string& text);
