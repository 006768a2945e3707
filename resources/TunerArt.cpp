/*
 * Paints the tuner's two images and its housing frame. The strip is an opaque image with a
 * vertical gradient, a tick every 10 cents and a note name at each semitone column. The glass is a
 * transparent overlay of the same window height. It carries edge fades, a reflection, a shadow,
 * the centre mark and the housing border. Both images place semitones through the shared tuner
 * geometry.
 */
#include "TunerArt.h"

#include "../src/widgets/TunerGeometry.h"
#include "PanelPalette.h"
#include "PanelText.h"

namespace
{
constexpr float housingBorder = 4.0f;
constexpr float housingCorner = 4.0f;
constexpr int centsPerTick = 10;

const char* const noteNames[12] = { "A", "A\xe2\x99\xaf", "B", "C", "C\xe2\x99\xaf", "D",
                                    "D\xe2\x99\xaf", "E", "F", "F\xe2\x99\xaf", "G", "G\xe2\x99\xaf" };

// Strip column under the centre mark when the window shows `semitone`
// semitones above A: the window starts at sourceStart for an A.
float columnOfSemitone (int semitone)
{
    // Semitone 0 falls at sourceStart + markX, and semitone 2 falls two semitoneWidths to its
    // right.
    return (float) (tuner::sourceStart + tuner::markX + semitone * tuner::semitoneWidth);
}

void drawTicks (juce::Graphics& g)
{
    // With centsPerTick 10 a semitone holds 10 ticks, each a tenth of semitoneWidth apart.
    const float step = (float) tuner::semitoneWidth * (float) centsPerTick / 100.0f;
    const int ticksPerSemitone = 100 / centsPerTick;
    const float bottom = (float) tuner::stripHeight;
    // The range runs from one semitone below A to one past the next A (12), so the scale reaches
    // past both ends of the octave.
    for (int semitone = -1; semitone <= 13; ++semitone)
    {
        for (int t = 0; t < ticksPerSemitone; ++t)
        {
            const float x = columnOfSemitone (semitone) + (float) t * step;
            const bool whole = t == 0;
            // With 10 ticks per semitone, t = 5 is the 50-cent tick: 6 px long against 9 px for
            // the whole semitone and 3.5 px for the rest.
            const bool half = t == ticksPerSemitone / 2;
            const float length = whole ? 9.0f : (half ? 6.0f : 3.5f);
            const float width = whole ? 2.0f : 1.0f;
            g.setColour (whole ? palette::amber : palette::amberDeep.withAlpha (half ? 0.95f : 0.75f));
            // Each tick is centred on x and rises from the strip's bottom edge.
            g.fillRect (juce::Rectangle<float> (x - width * 0.5f, bottom - length, width, length));
        }
    }
}

void drawNoteNames (juce::Graphics& g)
{
    const auto font = printFont (13.0f, true, 0.0f);
    for (int semitone = -1; semitone <= 13; ++semitone)
    {
        const float centre = columnOfSemitone (semitone);
        // The double modulo keeps the index in 0..11 for negative semitones: -1 maps to 11, and 12
        // and 13 map back to 0 and 1.
        drawPrint (g, noteNames[((semitone % 12) + 12) % 12], font, palette::amber, { centre - 30.0f, 2.0f, 60.0f, 15.0f },
                   juce::Justification::centred);
    }
}
} // namespace

void drawTunerHousing (juce::Graphics& g, juce::Point<float> window)
{
    const juce::Rectangle<float> glass (window.x, window.y, (float) tuner::windowWidth, (float) tuner::stripHeight);
    juce::Path frame;
    frame.addRoundedRectangle (glass.expanded (housingBorder), housingCorner);
    frame.setUsingNonZeroWinding (false);
    // Non-zero winding is off, so the inner rectangle punches a hole: only the border and its
    // rounded corners are filled.
    frame.addRectangle (glass);
    g.setColour (palette::housing);
    g.fillPath (frame);
}

juce::Image drawTunerStrip()
{
    // The strip is opaque and cleared first, so the gradient fill sets every pixel.
    juce::Image strip (juce::Image::RGB, tuner::stripWidth, tuner::stripHeight, true);
    juce::Graphics g (strip);
    g.setGradientFill (juce::ColourGradient::vertical (palette::displayTop, 0.0f, palette::displayBottom,
                                                       (float) tuner::stripHeight));
    g.fillAll();
    drawTicks (g);
    drawNoteNames (g);
    return strip;
}

juce::Image drawTunerGlass()
{
    // The glass is ARGB and cleared to transparent, so only what is painted here covers the strip.
    juce::Image glass (juce::Image::ARGB, tuner::overlayWidth, tuner::overlayHeight, true);
    juce::Graphics g (glass);
    const float w = (float) tuner::windowWidth;
    const float h = (float) tuner::stripHeight;

    // The scale fades into the housing at both ends of the window.
    const float fade = 30.0f;
    // Each fade runs from opaque housing colour at the window edge to fully transparent 30 px
    // inside it.
    g.setGradientFill (juce::ColourGradient::horizontal (palette::housing, 0.0f, palette::housing.withAlpha (0.0f), fade));
    g.fillRect (0.0f, 0.0f, fade, h);
    g.setGradientFill (juce::ColourGradient::horizontal (palette::housing.withAlpha (0.0f), w - fade, palette::housing, w));
    g.fillRect (w - fade, 0.0f, fade, h);

    // A soft reflection across the upper half of the glass, and the shadow the
    // housing casts on the scale.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.10f), 0.0f,
                                                       juce::Colours::white.withAlpha (0.0f), h * 0.5f));
    g.fillRect (0.0f, 0.0f, w, h * 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // Two dark rows, at alpha 0.55 and then 0.3, darken the top of the scale.
    g.fillRect (0.0f, 0.0f, w, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRect (0.0f, 1.0f, w, 1.0f);

    // The centre mark: a pointer at the top edge and a hairline through the
    // ticks, leaving the note name under it readable.
    const float x = (float) tuner::markX;
    const float ticksTop = 18.0f;
    g.setColour (palette::mark.withAlpha (0.9f));
    // The hairline begins 18 px down, so the top band where note names sit stays clear.
    g.fillRect (x - 1.0f, ticksTop, 2.0f, h - ticksTop);
    juce::Path pointers;
    // The top triangle points down, 7 px wide and 3.5 px deep. The bottom one points up, 8 px wide
    // and 5 px tall.
    pointers.addTriangle (x - 3.5f, 0.0f, x + 3.5f, 0.0f, x, 3.5f);
    pointers.addTriangle (x - 4.0f, h, x + 4.0f, h, x, h - 5.0f);
    g.setColour (palette::mark);
    g.fillPath (pointers);

    // Drawn from the origin, the border's left and top parts lie at negative coordinates outside
    // the image, leaving only the right and bottom parts on the overlay.
    drawTunerHousing (g, { 0.0f, 0.0f });
    return glass;
}
