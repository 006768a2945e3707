// The --plot picture's readings: the output's pitch as the renderer
// measures it, across the notes a voice can reach.

#include "PitchMeasure.h"

#include "render/PitchTraces.h"

#include "phrase/ExamplePhrase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

// The median output reading over the second half of a held note, fed as
// the plug-in's wet output.
double measuredNote (int midiNote)
{
    const auto tone = synthesisePhrase ({ { midiNote, 1.0 } }, sampleRate);
    ChoiceLists lists;
    PitchEngine plugin;
    plugin.setup (sampleRate, nullptr, lists);
    plugin.setParameterValue (BlendIndex, 1.0f);
    PitchTraceRecorder recorder (sampleRate, plugin, 0);
    for (size_t start = 0; start + blockSize <= tone.size(); start += blockSize)
    {
        recorder.keepInput (tone.data() + start, blockSize);
        recorder.readBlock (tone.data() + start, blockSize);
    }
    std::vector<double> notes;
    for (const auto& reading : recorder.readings())
        if (reading.outputSeconds > 0.5 && reading.outputSeconds < 0.9 && reading.outputHz > 0.0)
            notes.push_back (midiNoteOf (reading.outputHz));
    if (notes.empty())
        return 0.0;
    std::nth_element (notes.begin(), notes.begin() + (long) (notes.size() / 2), notes.end());
    return notes[notes.size() / 2];
}
} // namespace

// From E1, an octave below a bass's low E, to the top of a soprano's range
// shifted up: each reading lies on the note played.
TEST (PitchTraces, OutputReadingsFollowTheNoteFromE1Up)
{
    for (const int note : { 28, 33, 40, 52, 60, 72, 84 })
    {
        SCOPED_TRACE (note);
        EXPECT_NEAR (measuredNote (note), note, 0.3);
    }
}
