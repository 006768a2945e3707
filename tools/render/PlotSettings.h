#pragma once

#include "ParameterSettings.h"
#include "RenderOptions.h"

#include <optional>
#include <string>

// What the --plot picture says of the settings the render starts with.

// "phrase.wav: Blend 0.50, Detune 0.00, Pitch 3rd Harmony +3/+4, Key C / Am,
// ...", naming the channel drawn when the input has two; several voices'
// pitches are joined by "and". Choices that name themselves stand alone,
// and runs of blanks, which line the key labels up in the editor's menu,
// shrink to one.
std::string plotTitle (const VoiceModels& voices, const std::string& input, int channels);

// The pitch class (C = 0) of the major tonic whose scale the picture shades,
// the key at the start: the key a harmony of any voice follows, or where --key or a
// --change of the key asks for one; a fixed interval follows no key, so by
// itself it shades none.
std::optional<int> shadedKeyTonic (const VoiceModels& voices, const RenderOptions& options);
