/*
 * Renders parts of the open editor and compares them, to within one level per channel, with images
 * composed from the same embedded resources. The knob cases check the filmstrip frame, and the
 * tuner cases check the strip offset reached through `updateDisplay`. Another test also writes
 * full-window screenshots for inspection.
 */
#include "EditorFixture.h"
#include "ImageCompare.h"
#include "widgets/ImageResources.h"

namespace
{
const juce::Rectangle<int> blendArea (107, 54, 60, 60);
// The tuner's origin and its 144 x 32 glass.
const juce::Rectangle<int> tunerArea (227, 161, 144, 32);

juce::Image imageNamed (const char* name)
{
    // Dereferences the loaded image, so a missing resource fails here.
    return *loadImageResource (name);
}

juce::Image snapshot (juce::Component& c, juce::Rectangle<int> area)
{
    return c.createComponentSnapshot (area, true, 1.0f);
}

juce::Image tunerWith (int sourceX)
{
    // Expected tuner: the background, then a 140 x 28 strip region starting at `sourceX` at the
    // area's corner, then the glass over it.
    return composeArea (imageNamed ("bg1_png"), tunerArea,
                        { { imageNamed ("meter2fill_png"), { sourceX, 0, 140, 28 }, { 0, 0 } },
                          { imageNamed ("meterover_png"), { 0, 0, 144, 32 }, { 0, 0 } } });
}

void writeScreenshot (juce::Component& c, const char* name)
{
    const juce::File folder (QUINTALOOM_SCREENSHOTS);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name);
    // `FileOutputStream` appends to an existing file, so the old screenshot is removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot (c, c.getLocalBounds()), stream));
}
} // namespace

TEST_F (EditorFixture, TheBlendKnobShowsItsFilmstripFrame)
{
    struct Case
    {
        double position;
        int frame;
    };
    // The frame rises with the value, but 0.995 still shows frame 89; the last frame appears only
    // at exactly 1.0.
    const Case cases[] = { { 0.0, 0 }, { 0.5, 45 }, { 0.995, 89 }, { 1.0, 90 } };
    for (const auto& c : cases)
    {
        knob (BlendIndex).setValue ((float) c.position);
        const auto expected = composeArea (imageNamed ("bg1_png"), blendArea,
                                           { { imageNamed ("knobpolar_png"), { 0, c.frame * 60, 60, 60 }, { 0, 0 } } });
        EXPECT_LE (maxChannelDifference (snapshot (*editor, blendArea), expected), 1) << c.position;
    }
}

TEST_F (EditorFixture, TheTunerWindowShowsTheStripTwoPixelsOnUnderTheGlass)
{
    struct Case
    {
        double frequency;
        int sourceX;
    };
    // The offset is 2 plus 140 per semitone above the A below: 440 gives 2, one semitone up gives
    // 142 and three give 422. 435 Hz lies 0.98351 octaves above the lower A, so it gives 1652 + 2
    // = 1654.
    const Case cases[] = { { 440.0, 2 }, { 466.1637615, 142 }, { 523.2511306, 422 }, { 435.0, 1654 } };
    for (const auto& c : cases)
    {
        engine.tunerFrequency.store (c.frequency);
        engine.tunerHearsSilence.store (false);
        processor.controller.updateDisplay();
        EXPECT_LE (maxChannelDifference (snapshot (*editor, tunerArea), tunerWith (c.sourceX)), 1) << c.frequency;
    }
}

TEST_F (EditorFixture, AtTheLastOffsetTheStripLeavesItsLastColumnUndrawn)
{
    // 1681 is the largest offset, 1679 + 2. Its window would end at column 1820, one past the
    // strip's last column (1819).
    strip().lookAndFeel.sourceX = 1681;
    const auto shown = snapshot (*editor, tunerArea);
    EXPECT_LE (maxChannelDifference (shown, tunerWith (1681)), 1);

    // Column 139 shows only the recess under the glass; column 138 the strip.
    const auto bare = composeArea (imageNamed ("bg1_png"), tunerArea,
                                   { { imageNamed ("meterover_png"), { 0, 0, 144, 32 }, { 0, 0 } } });
    // At least one row of column 138 must differ from the bare glass, which shows the strip is
    // still drawn up to there.
    int stripRows = 0;
    for (int y = 0; y < 28; ++y)
    {
        EXPECT_EQ (shown.getPixelAt (139, y), bare.getPixelAt (139, y)) << y;
        stripRows += shown.getPixelAt (138, y) != bare.getPixelAt (138, y) ? 1 : 0;
    }
    EXPECT_GT (stripRows, 0);
}

TEST_F (EditorFixture, WritesScreenshotsOfFourStates)
{
    writeScreenshot (*editor, "editor-defaults.png");

    engine.tunerFrequency.store (466.1637615);
    engine.tunerHearsSilence.store (false);
    processor.controller.updateDisplay();
    writeScreenshot (*editor, "editor-sung-a-sharp.png");

    // Synchronous notification lets the editor's listeners apply these changes as a user's would,
    // before the next snapshot.
    menu (PitchIndex).box.setSelectedItemIndex (3, juce::sendNotificationSync);
    menu (KeyIndex).box.setSelectedItemIndex (7, juce::sendNotificationSync);
    knob (BlendIndex).slider.setValue (0.8, juce::sendNotificationSync);
    knob (DetuneIndex).slider.setValue (0.35, juce::sendNotificationSync);
    // `tunerHearsSilence` is still false from the previous state, so the strip stays visible.
    engine.tunerFrequency.store (392.0);
    processor.controller.updateDisplay();
    writeScreenshot (*editor, "editor-harmony-and-key.png");

    menu (FormantsIndex).box.setSelectedItemIndex (formantschoice::kept, juce::sendNotificationSync);
    writeScreenshot (*editor, "editor-formants-kept.png");
}
