/*
 * Renders the knob filmstrip one square frame at a time. Each frame's position 0..1 becomes a
 * pointer angle through knobAngleAt, which the background also uses for its scale ticks, so
 * pointer and ticks line up. Shadow, ridged skirt, cap and pointer are then painted in that order.
 * Each frame is clipped to its own square.
 */
#include "KnobArt.h"

#include "../src/widgets/ControlPositions.h"
#include "PanelPalette.h"

#include <cmath>

namespace
{
// Position 0 gives -135 degrees, 0.5 gives 0 (straight up) and 1 gives +135 degrees.
constexpr float sweepDegrees = 270.0f;
constexpr int ridges = 40;

juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    // Angle 0 points up and angles grow clockwise, since screen y grows downward.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

void drawShadow (juce::Graphics& g, juce::Point<float> c)
{
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.55f), c.x, c.y + 2.0f,
                                 juce::Colours::black.withAlpha (0.0f), c.x, c.y + 2.0f + 29.0f, true);
    // A stop at 0.8 keeps the shadow dark until near its edge.
    shadow.addColour (0.8, juce::Colours::black.withAlpha (0.45f));
    g.setGradientFill (shadow);
    g.fillEllipse (juce::Rectangle<float> (58.0f, 58.0f).withCentre (c.translated (0.0f, 2.0f)));
}

void drawSkirt (juce::Graphics& g, juce::Point<float> c, float angle)
{
    const float r = 25.0f;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff474d55), c.y - r, juce::Colour (0xff17191c), c.y + r));
    g.fillEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (c));

    // The grip turns with the knob.
    for (int i = 0; i < ridges; ++i)
    {
        // The ridges are offset by the knob's angle, so they turn with the pointer.
        const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        // A ridge's brightness rises from 0 when it points up to 1 when it points down.
        const float light = 0.5f + 0.5f * -std::cos (a);
        g.setColour (juce::Colours::white.withAlpha (0.05f + 0.10f * light));
        // Ridges span radius 21.8 to 24.4, inside the skirt's 25-pixel edge.
        g.drawLine (juce::Line<float> (polar (c, r - 3.2f, a), polar (c, r - 0.6f, a)), 1.0f);
    }
    g.setColour (palette::edgeDark);
    g.drawEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (c), 1.0f);
}

void drawCap (juce::Graphics& g, juce::Point<float> c)
{
    const float r = 19.5f;
    const auto cap = juce::Rectangle<float> (2 * r, 2 * r).withCentre (c);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (cap.expanded (0.8f), 1.2f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff50575f), cap.getY(), juce::Colour (0xff262a2f), cap.getBottom()));
    g.fillEllipse (cap);

    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.10f), c.x, c.y - r * 0.6f,
                                juce::Colours::white.withAlpha (0.0f), c.x, c.y + r * 0.2f, true);
    g.setGradientFill (sheen);
    g.fillEllipse (cap.reduced (2.0f));

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.22f), cap.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), c.y));
    // The rim highlight fades from the cap's top edge to its centre.
    g.drawEllipse (cap.reduced (0.5f), 1.0f);
}

void drawPointer (juce::Graphics& g, juce::Point<float> c, float angle)
{
    // The pointer runs from radius 7 to 17, inside the 19.5-pixel cap.
    const juce::Line<float> pointer (polar (c, 7.0f, angle), polar (c, 17.0f, angle));
    g.setColour (palette::amber.withAlpha (0.25f));
    // A wide, faint stroke under the sharp one gives the pointer a glow.
    g.drawLine (pointer, 5.0f);
    g.setColour (palette::amber);
    juce::Path line;
    line.startNewSubPath (pointer.getStart());
    line.lineTo (pointer.getEnd());
    g.strokePath (line, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

float knobAngleAt (float position)
{
    return juce::degreesToRadians (-0.5f * sweepDegrees + sweepDegrees * position);
}

juce::Image drawKnobFilmstrip()
{
    juce::Image strip (juce::Image::ARGB, knobSize, knobSize * knobFrameCount, true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < knobFrameCount; ++frame)
    {
        const juce::Point<float> c (knobSize * 0.5f, (float) (frame * knobSize) + knobSize * 0.5f);
        // Dividing by count - 1 makes the last frame reach position 1; with 91 frames, frame 45 is
        // 0.5 and points straight up.
        const float angle = knobAngleAt ((float) frame / (float) (knobFrameCount - 1));
        // Each frame's clip is undone when the frame ends; otherwise the clips would narrow
        // cumulatively and every frame after the first would be clipped away.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * knobSize, knobSize, knobSize);
        drawShadow (g, c);
        drawSkirt (g, c, angle);
        drawCap (g, c);
        drawPointer (g, c, angle);
    }
    return strip;
}
