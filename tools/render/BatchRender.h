#pragma once

#include "RenderFile.h"

// quintaloom-render [options] IN... --out-dir DIR: each input rendered into
// DIR as a WAV file under its own name, two at a time, each with its own
// plug-in instances. A file that fails is reported with its name and the
// others go on; a summary line ends the run. The settings, the same for
// every file, are said once, from `voices`, unless --quiet.
//
// Before anything is rendered, throws for a folder that cannot be written,
// two inputs that would write the same file, or an output that would be an
// input. Returns the exit status: 0 when every file was rendered, else 1.
int renderIntoFolder (const RenderPlan& plan, const VoiceModels& voices);
