#pragma once

#include "RenderFile.h"

// quintaloom-render [options] IN... --out-dir DIR: each input rendered into
// DIR under its own name, as a WAV file or in the --format given, two at a
// time, each with its own plug-in instances; with --plot PICTURES, each
// drawn into PICTURES/<name>.png. Missing folders are made. A file that fails
// is reported with its name and the others go on; a summary line ends the
// run. The settings, the same for every file, are said once, from `voices`,
// unless --quiet.
//
// Before anything is rendered, throws for a --format or --bits the outputs
// cannot take, for every pair of inputs that would write the same file and
// every output or picture that would be an input, and for a folder that
// cannot be made or written. A folder made for a run in which no file was
// rendered is taken away again. Returns the exit status: 0 when every file
// was rendered, else 1.
int renderIntoFolder (const RenderPlan& plan, const VoiceModels& voices);
