#pragma once

#include "../parameters/PluginParameter.h"
#include "../parameters/pkControl.h"
#include "ControlPositions.h"
#include "KnobLookAndFeelNormal.h"

#include <memory>

// A rotary knob drawn from a filmstrip; its value is the parameter's
// normalised value.
class pkKnob : public pkControl
{
public:
    // `editor` receives the slider's changes and holds its value bubble.
    pkKnob (int x, int y, juce::Component* editor, int index, std::unique_ptr<juce::Image> filmstrip);

    void setValue (float value) override;
    double getValue() override;
    int getKind() override { return KindKnob; }
    void setTooltip (const char* text) override;
    // The bubble shown while turning reads the parameter's values in its
    // unit. The parameter must outlive the knob, as the engine's do the
    // editor's controls.
    void showValuesInUnitOf (const PluginParameter& parameter);
    void doubleClickReturnsToDefaultOf (const PluginParameter& parameter);

    KnobLookAndFeelNormal lookAndFeel;
    juce::Slider slider;
};
