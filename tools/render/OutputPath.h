#pragma once

#include <string>
#include <vector>

// Refusals made before anything is opened: an output that would overwrite
// a folder, standard output (the formats need a file they can seek in), or
// an input. `what` names the input: "the input", "the MIDI file".
void checkOutputPath (const std::string& output);
void checkNotSameFile (const std::string& input, const std::string& output, const std::string& what);

// A folder the program can create files in; otherwise an I/O error that
// starts with `what` and gives the system's reason.
void checkWritableFolder (const std::string& folder, const std::string& what);

// The --plot picture: a PNG file that is neither a folder nor one of the
// files the render reads or writes, in a folder that can be written, so a
// picture that cannot be written is refused before any rendering.
void checkPlotPath (const std::string& plot, const std::vector<std::string>& otherFiles);
