#pragma once

#include <string>
#include <vector>

// Lower case, runs of blanks as one, no blanks at either end: "G  / Em"
// and "g / em" compare equal.
std::string normaliseChoiceText (const std::string& text);

// The choice a user named for the choice parameter at `parameterIndex`, as
// people say them, read from the parameter's choice texts:
// - "Pitch": a number is semitones ("7", "+7", "-5"), and "unison",
//   "octave" and "octave down" name theirs; a harmony is named by its
//   degree ("3rd", "third", "3rd harmony") or its full label;
// - "Key": a note name with sharps or flats, major or with "m" for the minor
//   ("G", "Em", "F#", "Gb", "F#m"), the full label, or its 0-based index;
// - the others: the text, the 0-based index, an unambiguous start of the
//   text, or words of it that only one choice holds ("off", "force").
// Case and repeated blanks never matter. Throws a usage error that names the
// option: for no match, with the accepted forms; for a text that could mean
// several choices, with each of them.
int matchChoice (int parameterIndex, const std::string& given, const std::string& option);

// The accepted forms, one line per parameter, for --help and --list.
std::string acceptedChoiceForms (int parameterIndex);

// Whether a "Key" value names its key with flats ("Bb", "Ebm", "bb minor"),
// so that the key is shown as it was written.
bool namesKeyInFlats (const std::string& given);

// The "Key" choice's label with its sharps written as the flats they equal:
// "A# / Gm" -> "Bb / Gm", "C# / A#m" -> "Db / Bbm".
std::string keyLabelInFlats (int keyChoice);

// The pitch class (C = 0) of the major tonic that the "Key" choice names.
int keyTonic (int keyChoice);
