// A stand-in for the editor window: a component that listens to the
// controls and is registered in the processor's editor slot.
#pragma once

#include "BuiltControls.h"
#include "processor/VizaViziAudioProcessor.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

struct ControllerWindow : juce::Component, juce::Slider::Listener, juce::ComboBox::Listener, juce::Button::Listener
{
    explicit ControllerWindow (VizaViziAudioProcessor& p) : processor (p)
    {
        setSize (600, 400);
        processor.editorSlot.component = this;
    }

    ~ControllerWindow() override
    {
        processor.controller.removeControls();
        processor.editorSlot.component = nullptr;
    }

    void sliderValueChanged (juce::Slider*) override { ++notifications; }
    void comboBoxChanged (juce::ComboBox*) override { ++notifications; }
    void buttonClicked (juce::Button*) override { ++notifications; }

    VizaViziAudioProcessor& processor;
    int notifications = 0;
};

// A processor whose controller builds into a ControllerWindow.
struct ControllerFixture : ::testing::Test
{
    pkMenu& menu (int index) { return menuFor (controller, index); }
    pkKnob& knob (int index) { return knobFor (controller, index); }

    VizaViziAudioProcessor processor;
    pcontroller& controller = processor.controller;
    PitchEngine& engine = processor.engine;
    ControllerWindow window { processor };
};
