/*
 * Paints the fixed front plate into an opaque image in layers, each drawn over the last. The
 * plate, grain, header and footer bands and two trays come first, then the knob scales, the name
 * lockup, the tuner recess, the menu frames, and last the woven threads. Knob scales, menu frames
 * and the recess take their places from controlPositions, linkArea and the tuner geometry, so a
 * moved control moves its printing with it. The helpers share nothing but the Graphics context
 * passed in.
 */
#include "BackgroundArt.h"

#include "../src/widgets/TunerGeometry.h"
#include "KnobArt.h"
#include "PanelPalette.h"
#include "PanelText.h"
#include "TunerArt.h"

#include <cmath>
#include <cstdint>

namespace
{
using juce::Rectangle;

// The full editor rectangle; its width and bottom bound every band and rule.
const Rectangle<float> panel (0.0f, 0.0f, (float) editorWidthPixels, (float) editorHeightPixels);
constexpr float headerHeight = 24.0f;
constexpr float footerTop = 350.0f;
constexpr float labelHeight = 12.0f;
constexpr float labelGap = 4.0f;
// Each bottom menu's frame ends this far before the next menu starts.
constexpr int bottomFrameGap = 4;
constexpr int rightMargin = 4;

// A fine horizontal grain, the same on every run.
void drawBrushedGrain (juce::Graphics& g)
{
    // A fixed seed makes the grain come out identical on every render.
    uint32_t seed = 0x2545f491u;
    for (int y = 0; y < editorHeightPixels; ++y)
    {
        // One linear congruential step per row; unsigned arithmetic wraps modulo 2^32.
        seed = seed * 1664525u + 1013904223u;
        // The top byte, 0..255, scales to an alpha of 0..0.035; a byte of 128 gives about 0.0176.
        const float alpha = (float) (seed >> 24) / 255.0f * 0.035f;
        // Bit 8 decides whether a row is lightened or darkened.
        g.setColour ((seed & 0x100u) ? juce::Colours::white.withAlpha (alpha) : juce::Colours::black.withAlpha (alpha));
        g.fillRect (0, y, editorWidthPixels, 1);
    }
}

// A shallow tray pressed into the plate.
void drawInset (juce::Graphics& g, Rectangle<float> area)
{
    g.setColour (palette::insetFill.withAlpha (0.75f));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette::edgeDark.withAlpha (0.8f));
    // Insetting by half a pixel puts the 1-pixel stroke inside the filled shape.
    g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (palette::edgeLight.withAlpha (0.35f));
    // A faint light line just under the tray, kept clear of the rounded corners, reads as a lit
    // lower lip.
    g.drawLine (area.getX() + 6.0f, area.getBottom() + 0.5f, area.getRight() - 6.0f, area.getBottom() + 0.5f, 1.0f);
}

void drawPlate (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (palette::panelTop, 0.0f, palette::panelBottom, panel.getBottom()));
    g.fillAll();
    drawBrushedGrain (g);

    g.setColour (palette::headerFill);
    g.fillRect (panel.withHeight (headerHeight));
    g.setColour (palette::edgeDark);
    // A dark rule followed by a light one under the header forms a groove.
    g.fillRect (0.0f, headerHeight, panel.getWidth(), 1.0f);
    g.setColour (palette::edgeLight.withAlpha (0.5f));
    g.fillRect (0.0f, headerHeight + 1.0f, panel.getWidth(), 1.0f);

    // The footer runs from headerFill at 60% opacity at footerTop to fully opaque at the bottom.
    g.setGradientFill (juce::ColourGradient::vertical (palette::headerFill.withAlpha (0.6f), footerTop,
                                                       palette::headerFill, panel.getBottom()));
    g.fillRect (panel.withTop (footerTop));
    g.setColour (palette::edgeDark);
    g.fillRect (0.0f, footerTop - 1.0f, panel.getWidth(), 1.0f);
    g.setColour (palette::edgeLight.withAlpha (0.5f));
    g.fillRect (0.0f, footerTop, panel.getWidth(), 1.0f);

    g.setColour (palette::edgeDark);
    g.drawRect (panel, 1.0f);

    drawPrint (g, "REAL-TIME PITCH SHIFTER  \xc2\xb7  DIATONIC HARMONISER", printFont (9.0f), palette::printDim,
               { 14.0f, 0.0f, 400.0f, headerHeight }, juce::Justification::centredLeft);

    drawInset (g, { 10.0f, 32.0f, 580.0f, 114.0f });
    drawInset (g, { 10.0f, 151.0f, 580.0f, 79.0f });
}

juce::Point<float> knobCentre (int index)
{
    const auto p = controlPositions[index];
    // The control position is the knob's top-left corner, so half the knob size is added to reach
    // its centre.
    return { (float) p.x + knobSize * 0.5f, (float) p.y + knobSize * 0.5f };
}

void drawKnobScale (juce::Graphics& g, int index, const char* name, const char* low, const char* high)
{
    const auto c = knobCentre (index);
    // Eleven ticks give ten steps of 0.1 in position; ticks 0, 5 and 10, the two ends and the
    // middle, are major.
    constexpr int ticks = 11;
    for (int t = 0; t < ticks; ++t)
    {
        const float angle = knobAngleAt ((float) t / (float) (ticks - 1));
        const bool major = t == 0 || t == ticks - 1 || t == ticks / 2;
        // Major ticks reach 6 pixels out from the inner radius, minor ones 4.
        const float inner = 32.5f, outer = major ? 38.5f : 36.5f;
        // This direction follows knobAngleAt's convention: angle 0 points straight up, because
        // screen y grows downward.
        const juce::Point<float> dir (std::sin (angle), -std::cos (angle));
        g.setColour (major ? palette::print : palette::printDim.brighter (0.3f));
        g.drawLine ({ c + dir * inner, c + dir * outer }, major ? 1.6f : 1.2f);
    }

    const auto endFont = printFont (8.5f);
    const float endY = c.y + 31.0f;
    // The low label ends 22 pixels left of centre and the high label starts 22 pixels right of it,
    // one under each end of the scale.
    drawPrint (g, low, endFont, palette::printDim, { c.x - 62.0f, endY, 40.0f, 11.0f }, juce::Justification::centredRight);
    drawPrint (g, high, endFont, palette::printDim, { c.x + 22.0f, endY, 40.0f, 11.0f }, juce::Justification::centredLeft);
    drawPrint (g, name, printFont (11.0f, true, 0.2f), palette::print, { c.x - 60.0f, c.y + 40.0f, 120.0f, 14.0f },
               juce::Justification::centred);
}

// The maker's mark: a ring around a solid core.
void drawMakerMark (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.setColour (palette::amber);
    g.drawEllipse (Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), radius * 0.28f);
    g.fillEllipse (Rectangle<float> (0.8f * radius, 0.8f * radius).withCentre (centre));
}

// The product name over the maker's mark and name, filling the link area.
void drawLockup (juce::Graphics& g)
{
    const Rectangle<float> area ((float) linkArea.x, (float) linkArea.y, (float) linkArea.width, (float) linkArea.height);
    const auto title = printFont (16.0f, true, 0.14f);
    drawPrint (g, "QUINTALOOM", title, palette::print, area.withHeight (21.0f), juce::Justification::centred);

    const auto makerFont = printFont (8.0f, true, 0.32f);
    const char* maker = "MARROW SOUND";
    const float markRadius = 4.0f, gap = 5.0f;
    const float makerWidth = makerFont.getStringWidthFloat (maker);
    // A 4-pixel mark, a 5-pixel gap and text 60 pixels wide make a 73-pixel line that starts 36.5
    // pixels left of centre, centring mark and name together.
    const float lineWidth = 2.0f * markRadius + gap + makerWidth;
    const float left = area.getCentreX() - lineWidth * 0.5f;
    const float lineY = area.getY() + 27.0f;
    drawMakerMark (g, { left + markRadius, lineY }, markRadius);
    // The text box is 4 pixels wider than the measured text and centred vertically on lineY.
    drawPrint (g, maker, makerFont, palette::printDim, { left + 2.0f * markRadius + gap, lineY - 6.0f, makerWidth + 4.0f, 12.0f },
               juce::Justification::centredLeft);
}

// A frame with its arrow for a menu whose box starts at `left`; the menu's
// text begins menuTextIndent pixels into it.
void drawMenuFrame (juce::Graphics& g, Rectangle<float> frame, const char* label)
{
    g.setColour (palette::frameFill);
    g.fillRoundedRectangle (frame, 3.0f);
    g.setColour (palette::edgeDark);
    g.drawRoundedRectangle (frame.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (palette::edgeLight.withAlpha (0.6f));
    g.drawLine (frame.getX() + 3.0f, frame.getBottom() + 0.5f, frame.getRight() - 3.0f, frame.getBottom() + 0.5f, 1.0f);

    // The arrow sits midway across the text indent, 1 pixel further right.
    const float cx = frame.getX() + (float) menuTextIndent * 0.5f + 1.0f, cy = frame.getCentreY();
    juce::Path arrow;
    // A downward triangle 8 pixels wide and 5 tall.
    arrow.addTriangle (cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
    g.setColour (palette::amber);
    g.fillPath (arrow);

    // The label sits above the frame, its bottom labelGap pixels clear of the frame's top.
    drawPrint (g, label, printFont (8.5f, true, 0.2f), palette::printDim,
               { frame.getX() + 2.0f, frame.getY() - labelGap - labelHeight, 200.0f, labelHeight },
               juce::Justification::centredLeft);
}

Rectangle<float> menuBox (int index)
{
    const auto p = controlPositions[index];
    return { (float) p.x, (float) p.y, (float) menuWidth, (float) menuHeight };
}

// The bottom menus, Transient Mode to Function Mode, overlap: each frame
// stops short of the next box, the last at the plate's right edge.
Rectangle<float> bottomFrame (int index)
{
    const auto box = menuBox (index);
    // With the next box at x = 300 this frame ends at 296; the last one ends rightMargin pixels
    // inside the plate.
    const int right = index < FunctionModeIndex ? controlPositions[index + 1].x - bottomFrameGap
                                                : editorWidthPixels - rightMargin;
    // The frame reaches half a pixel above the box and stops 1.5 pixels short of its bottom.
    return box.withRight ((float) right).withTrimmedTop (-0.5f).withTrimmedBottom (1.5f);
}

void drawMenus (juce::Graphics& g)
{
    // The Pitch frame stops clear of the tuner's housing.
    const float housingLeft = (float) tuner::origin.x - 6.0f;
    // The recess extends 5 pixels left of the tuner origin, so ending at 6 leaves a 1-pixel gap.
    drawMenuFrame (g, menuBox (PitchIndex).withRight (housingLeft), "PITCH  /  HARMONY");
    drawMenuFrame (g, menuBox (KeyIndex), "KEY");
    drawMenuFrame (g, bottomFrame (TransientModeIndex), "TRANSIENTS");
    drawMenuFrame (g, bottomFrame (MonoStereoIndex), "VOICES");
    drawMenuFrame (g, bottomFrame (DetectModeIndex), "TUNER");
    drawMenuFrame (g, bottomFrame (FunctionModeIndex), "FUNCTION");
    drawMenuFrame (g, menuBox (FormantsIndex), "FORMANTS");
}

void drawTunerRecess (juce::Graphics& g)
{
    const Rectangle<float> window ((float) tuner::origin.x, (float) tuner::origin.y, (float) tuner::windowWidth,
                                   (float) tuner::stripHeight);
    // A 5-pixel dark border around the display window.
    const auto outer = window.expanded (5.0f);
    g.setColour (palette::edgeDark);
    g.fillRoundedRectangle (outer, 6.0f);
    g.setColour (palette::edgeLight.withAlpha (0.6f));
    g.drawLine (outer.getX() + 5.0f, outer.getBottom() + 0.5f, outer.getRight() - 5.0f, outer.getBottom() + 0.5f, 1.0f);
    // The housing is drawn first, then the window is filled over it, so the window area shows the
    // display colour.
    drawTunerHousing (g, window.getPosition());
    g.setColour (palette::displayBottom);
    g.fillRect (window);
}

// Five threads woven across the lower plate, above the Formants menu: the
// product's emblem.
void drawThreads (juce::Graphics& g)
{
    const float left = 40.0f, right = 560.0f, centreY = 272.0f, amplitude = 24.0f, wavelength = 260.0f;
    constexpr int threads = 5;
    // Pass 0 draws segments facing back and pass 1 those facing front, so every front segment of
    // all five threads covers every back one.
    for (int layer = 0; layer < 2; ++layer)
    {
        for (int t = 0; t < threads; ++t)
        {
            // The five threads are offset by a fifth of a cycle each.
            const float phase = juce::MathConstants<float>::twoPi * (float) t / (float) threads;
            for (float x = left; x < right; x += 1.0f)
            {
                const auto yAt = [&] (float px) {
                    return centreY + amplitude * std::sin (juce::MathConstants<float>::twoPi * px / wavelength + phase);
                };
                // Threads in front (cosine above zero) are drawn on top and brighter.
                const float depth = std::cos (juce::MathConstants<float>::twoPi * (x + 0.5f) / wavelength + phase);
                // Each segment is drawn in exactly one of the two passes.
                if ((depth > 0.0f) != (layer == 1))
                    continue;
                // A half sine over the span, 0 at both ends and 1 at x = 300; squared, it fades
                // the threads in and out.
                const float envelope = std::sin (juce::MathConstants<float>::pi * (x - left) / (right - left));
                // Opacity runs from 0.18 for a segment facing straight back to 0.48 for one facing
                // straight front, times the envelope.
                const float alpha = envelope * envelope * (0.18f + 0.30f * (0.5f + 0.5f * depth));
                g.setColour (palette::amber.withAlpha (alpha));
                // Each 1-pixel step is a short segment between the curve's values at its two ends.
                g.drawLine (x, yAt (x), x + 1.0f, yAt (x + 1.0f), 1.6f);
            }
        }
    }
}
} // namespace

juce::Image drawBackground()
{
    juce::Image image (juce::Image::RGB, editorWidthPixels, editorHeightPixels, true);
    juce::Graphics g (image);
    drawPlate (g);
    drawKnobScale (g, BlendIndex, "BLEND", "DRY", "WET");
    drawKnobScale (g, DetuneIndex, "DETUNE", "\xe2\x88\x92" "1", "+1");
    drawLockup (g);
    drawTunerRecess (g);
    drawMenus (g);
    drawThreads (g);
    return image;
}
