#pragma once

#include <string>
#include <vector>

// Refusals made before anything is opened: an output that would overwrite
// a folder, standard output (the formats need a file they can seek in), or
// an input. `what` names the input: "the input", "the MIDI file".
void checkOutputPath (const std::string& output);
void checkNotSameFile (const std::string& input, const std::string& output, const std::string& what);

// The --plot picture: a PNG file that is neither a folder nor one of the
// files the render reads or writes.
void checkPlotPath (const std::string& plot, const std::vector<std::string>& otherFiles);
