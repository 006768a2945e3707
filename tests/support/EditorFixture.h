// A processor with its editor open, the maker's page replaced by a counter
// so that no browser starts.
#pragma once

#include "BuiltControls.h"
#include "editor/VizaViziAudioProcessorEditor.h"
#include "processor/VizaViziAudioProcessor.h"
#include "widgets/pkButton.h"
#include "widgets/pkKnob.h"
#include "widgets/pkMenu.h"
#include "widgets/pkView.h"

#include <gtest/gtest.h>

#include <memory>

// Each test starts with the editor already open. open and close recreate or destroy it through the
// unique_ptr, so a test can check what survives a reopen.
struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        pagesOpened = 0;
        // The page hook only counts. The counter is static but reset on each construction, so it
        // starts at zero in every test.
        processor.engine.openWebPage = [] { ++pagesOpened; };
        open();
    }

    void open() { editor.reset (processor.createEditor()); }
    void close() { editor.reset(); }

    // Takes a raw child index that includes the three fixed controls, whereas knob and menu take a
    // parameter index.
    pkControl& control (int child) { return *processor.controller.controls[(size_t) child]; }
    pkKnob& knob (int index) { return knobFor (processor.controller, index); }
    pkMenu& menu (int index) { return menuFor (processor.controller, index); }
    pkView& strip() { return *processor.engine.tunerView; }

    inline static int pagesOpened = 0;
    VizaViziAudioProcessor processor;
    PitchEngine& engine = processor.engine;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
