#pragma once

#include <string>

// "in.wav", "take 2.flac", "nosuch.txt": a name ending in an extension of
// letters and digits that starts with a letter. No setting's value looks like
// that ("0.5", "0.5e1", "3rd Harmony +3/+4" and a state's "0.1,0.5" do not),
// so such a text where a value belongs is a file name.
bool looksLikeFileName (const std::string& text);
