#pragma once

#include <string>

// Refusals made before anything is opened: an output that would overwrite
// a folder, standard output (the formats need a file they can seek in), or
// an input. `what` names the input: "the input", "the MIDI file".
void checkOutputPath (const std::string& output);
void checkNotSameFile (const std::string& input, const std::string& output, const std::string& what);
