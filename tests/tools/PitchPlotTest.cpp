// The --plot picture's rows and shading, from readings made up here.

#include "render/PitchPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
double hzOf (double midiNote)
{
    return 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0);
}

// One reading per block for each (input, output) pair of notes; 0 is no pitch.
std::vector<PitchReading> readingsOf (const std::vector<std::pair<double, double>>& notes)
{
    std::vector<PitchReading> readings;
    for (const auto& [input, output] : notes)
    {
        const double seconds = 0.01 * (double) (readings.size() + 1);
        readings.push_back ({ seconds, input > 0.0 ? hzOf (input) : 0.0, output > 0.0 ? hzOf (output) : 0.0, seconds, 0 });
    }
    return readings;
}

// A take sung on D4 and C4 a third below its harmony, where the detector
// held an octave error near G0 and one near F#9 for two blocks each.
std::vector<std::pair<double, double>> takeWithStrays()
{
    std::vector<std::pair<double, double>> notes (200, { 60, 64 });
    std::fill (notes.begin(), notes.begin() + 100, std::pair<double, double> { 62, 65 });
    notes[50] = notes[51] = { 62, 19 };
    notes[150] = notes[151] = { 126, 64 };
    return notes;
}

bool holdsColour (const juce::Image& picture, juce::Colour colour)
{
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) == colour)
                return true;
    return false;
}
} // namespace

// The rows reach two past the lowest and highest note drawn but for the
// outer hundredth at either end, so a few wild readings on a long take move
// nothing, and no further than two octaves from the middle note; a lone
// reading is not drawn and moves nothing.
TEST (PitchPlot, RowsCoverEveryReadingDrawn)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> notes;
        int lowest, highest;
    };
    const Case cases[] = {
        { "an octave down from E2", { { 40, 28 }, { 40, 28 }, { 40, 28.2 }, { 40, 27.9 } }, 26, 42 },
        { "a third up from C4", { { 60, 64 }, { 60, 64 }, { 60, 64 } }, 58, 66 },
        { "a lone stray far above", { { 60, 64 }, { 60, 64 }, { 60, 125 }, { 60, 64 }, { 60, 64 } }, 58, 66 },
        { "a stray held for half a short take", { { 60, 64 }, { 60, 125 }, { 60, 125 }, { 60, 64 } }, 58, 86 },
        { "an input note after silence", { { 0, 0 }, { 0, 0 }, { 45, 0 }, { 45, 0 } }, 43, 47 },
        { "a take with octave errors held for two blocks", takeWithStrays(), 58, 67 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto geometry = plotGeometryFor ({ readingsOf (c.notes) }, 1.0);
        EXPECT_EQ (geometry.lowestNote, c.lowest);
        EXPECT_EQ (geometry.highestNote, c.highest);
    }
}

// The key's scale is shaded, with its legend, only where a key is given.
TEST (PitchPlot, ShadesAScaleOnlyForAKey)
{
    const auto readings = readingsOf ({ { 60, 64 }, { 60, 64 }, { 62, 65 }, { 62, 65 } });
    const auto geometry = plotGeometryFor ({ readings }, 1.0);
    for (const auto& keys : { std::vector<KeySpan> {}, std::vector<KeySpan> { { 0.0, 7 } } })
    {
        SCOPED_TRACE (keys.size());
        const auto picture = drawPitchPlot ({ readings }, geometry, { "title", keys, {}, {}, {} });
        EXPECT_EQ (holdsColour (picture, scaleRowColour), ! keys.empty());
        EXPECT_EQ (holdsColour (picture, tonicRowColour), ! keys.empty());
    }
}

// Each voice's output in its own colour, the first in the one a single
// voice takes; the rows reach every voice's notes.
TEST (PitchPlot, EachVoiceInItsOwnColour)
{
    const VoiceReadings voices = { readingsOf ({ { 60, 64 }, { 60, 64 }, { 60, 64 } }), readingsOf ({ { 60, 67 }, { 60, 67 }, { 60, 67 } }),
                                   readingsOf ({ { 60, 72 }, { 60, 72 }, { 60, 72 } }) };
    const auto geometry = plotGeometryFor (voices, 1.0);
    EXPECT_EQ (geometry.lowestNote, 58);
    EXPECT_EQ (geometry.highestNote, 74);
    const auto picture = drawPitchPlot (voices, geometry, { "title", {}, {}, { "+4", "+7", "+12" }, {} });
    EXPECT_EQ (voiceTraceColour (0), outputTraceColour);
    for (size_t v = 0; v < voices.size(); ++v)
    {
        SCOPED_TRACE (v);
        EXPECT_TRUE (holdsColour (picture, voiceTraceColour (v)));
        for (size_t other = 0; other < v; ++other)
            EXPECT_NE (voiceTraceColour (v), voiceTraceColour (other));
    }
}
