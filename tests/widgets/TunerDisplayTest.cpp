/*
 * Tests the tuner strip. tunerPositionFor turns a frequency into a pixel offset. Each
 * controller.updateDisplay tick copies the engine's stored frequency into engine.tunerPosition
 * and, while controls exist, into the strip view's sourceX, two pixels past that position. The
 * fixture builds the controls first, then stores a frequency and a silence flag in the engine's
 * atomics before every tick. Detect Mode "No Display" parks the strip at an A once and then leaves
 * it alone, and silence hides it. A state restored on another thread must show at the next tick
 * without notifying the window.
 */
#include "ControllerWindow.h"
#include "widgets/TunerPosition.h"
#include "widgets/pkView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
struct TunerFixture : ControllerFixture
{
    // Building the controls first gives engine.tunerView a strip, which stripShown and shownOffset
    // read.
    void SetUp() override { controller.buildControls(); }

    void sing (double frequency)
    {
        engine.tunerFrequency.store (frequency);
        engine.tunerHearsSilence.store (false);
    }
    void hearSilence (double frequency)
    {
        engine.tunerFrequency.store (frequency);
        engine.tunerHearsSilence.store (true);
    }
    bool stripShown() { return engine.tunerView->button.isVisible(); }
    int shownOffset() { return engine.tunerView->lookAndFeel.sourceX; }
};

struct Sung
{
    double frequency;
    double position;
};

// 140 pixels per semitone above the A at or below the pitch.
const Sung tunerTable[] = {
    { 440.0, 0 },         { 880.0, 0 },     { 220.0, 0 },   { 466.1637615, 140 }, { 523.2511306, 420 },
    { 450.0, 54 },        { 435.0, 1652 },  { 0.0, 0 },
    // The octave value is rounded to single precision first: B lands on 279.
    { 493.8833013, 279 },
};
} // namespace

TEST (TunerPosition, OffsetsFollowThePitchAboveA)
{
    for (const auto& s : tunerTable)
        EXPECT_EQ (tunerPositionFor (s.frequency), s.position) << s.frequency;
}

// Negative, NaN and infinite input all give 0, as 0 Hz does in the table.
TEST (TunerPosition, FrequenciesWithoutAPitchGiveZero)
{
    for (const double f : { -440.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        EXPECT_EQ (tunerPositionFor (f), 0.0) << f;
}

TEST_F (TunerFixture, TheStripShowsTwoPixelsPastThePosition)
{
    // A fresh strip's sourceX is 2, which is position 0 plus the two-pixel margin.
    EXPECT_EQ (shownOffset(), 2) << "a fresh strip shows an A";
    EXPECT_EQ (engine.tunerView->lookAndFeel.width, 140);
    EXPECT_EQ (engine.tunerView->lookAndFeel.height, 28);

    for (const auto& s : tunerTable)
    {
        sing (s.frequency);
        controller.updateDisplay();
        EXPECT_EQ (engine.tunerPosition.load(), s.position) << s.frequency;
        EXPECT_EQ (shownOffset(), (int) s.position + 2) << s.frequency;
    }
}

TEST_F (TunerFixture, NoDisplayParksTheStripAtAOnceAndThenLeavesItAlone)
{
    sing (523.2511306);
    controller.updateDisplay();
    ASSERT_EQ (shownOffset(), 422);

    // Switching to mode 1 resets the position to 0 and the offset to 2 on the next tick, and only
    // on that tick.
    engine.setParameterValue (DetectModeIndex, 1.0f);
    controller.updateDisplay();
    EXPECT_EQ (engine.tunerPosition.load(), 0.0);
    EXPECT_EQ (shownOffset(), 2);

    // Frozen: whatever is sung, the tick no longer touches the strip.
    engine.tunerView->lookAndFeel.sourceX = 77;
    sing (466.1637615);
    controller.updateDisplay();
    EXPECT_EQ (shownOffset(), 77);
    EXPECT_EQ (engine.tunerPosition.load(), 0.0);

    // Back in Tuner Display, the tick shows the last sung A#: 140 + 2 = 142.
    engine.setParameterValue (DetectModeIndex, 0.0f);
    controller.updateDisplay();
    EXPECT_EQ (shownOffset(), 142);
}

// Silence reads as a frequency no voice sings; the strip is hidden until a
// note is heard again, and "No Display" still parks it at an A.
TEST_F (TunerFixture, SilenceShowsNoNote)
{
    sing (466.1637615);
    controller.updateDisplay();
    ASSERT_TRUE (stripShown());

    // 44100 / 3 = 14700 Hz is stored together with the silence flag.
    hearSilence (44100.0 / 3.0);
    controller.updateDisplay();
    EXPECT_FALSE (stripShown());

    sing (523.2511306);
    controller.updateDisplay();
    EXPECT_TRUE (stripShown());
    EXPECT_EQ (shownOffset(), 422);

    hearSilence (44100.0 / 3.0);
    controller.updateDisplay();
    // "No Display" shows the strip again even while silence is heard, parked at offset 2.
    engine.setParameterValue (DetectModeIndex, 1.0f);
    controller.updateDisplay();
    EXPECT_TRUE (stripShown());
    EXPECT_EQ (shownOffset(), 2);
}

TEST_F (TunerFixture, AStateRestoredOffTheMessageThreadShowsAtTheNextTickInBothModes)
{
    struct Case
    {
        const char* state;
        double blend;
        const char* keyText;
    };
    // Detect Mode is the seventh field: 0 "Tuner Display", 1 "No Display".
    const Case cases[] = {
        { "0.250,0.500,0.300,0.455,1.000,0.000,0.000,0.000", 0.25, "   F  / Dm" },
        { "0.750,0.500,0.300,0.182,1.000,0.000,1.000,0.000", 0.75, "   D  / Bm" },
        { "0.100,0.500,0.300,1.000,1.000,0.000,1.000,0.000", 0.10, "   B  / G#m" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        // The length counts the terminating null. join() makes sure the restore has finished
        // before the tick reads it.
        std::thread settings ([&] { processor.setStateInformation (c.state, (int) std::strlen (c.state) + 1); });
        settings.join();

        controller.updateDisplay();
        EXPECT_FLOAT_EQ ((float) knob (BlendIndex).getValue(), (float) c.blend);
        EXPECT_EQ (menu (KeyIndex).box.getText(), c.keyText);
        // The tick applies the restored values and clears controlsDirty. Because this is checked
        // in every case, no change is left waiting for a later tick.
        EXPECT_FALSE (engine.controlsDirty.load());
    }
    EXPECT_EQ (window.notifications, 0);
}

TEST_F (TunerFixture, ATickWithoutWindowStillFollowsThePitch)
{
    // With the controls removed, the tick still turns 450 Hz into position 54.
    controller.removeControls();
    sing (450.0);
    controller.updateDisplay();
    EXPECT_EQ (engine.tunerPosition.load(), 54.0);
}
