#pragma once

#include "ParameterSettings.h"
#include "RenderOptions.h"

#include <string>

// What the --plot picture says of the settings the render starts with.

// "phrase.wav: Blend 0.50, Detune 0.00, Pitch 3rd Harmony +3/+4, Key C / Am,
// ...", naming the channel drawn when the input has two; several voices'
// pitches are joined by "and"; the Formants choice is always named, since
// it changes what the picture's voice sounds like. Choices that name themselves stand alone,
// and runs of blanks, which line the key labels up in the editor's menu,
// shrink to one.
std::string plotTitle (const VoiceModels& voices, const std::string& input, int channels);

// Whether the picture shades the key's scale: where a harmony of any voice
// follows the key, or --key or a --change of the key asks for one; a fixed
// interval follows no key, so by itself it shades none.
bool shadesKey (const VoiceModels& voices, const RenderOptions& options);
