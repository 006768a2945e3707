/*
 * Tests pcontroller::buildControls with ControllerFixture's window and engine. It checks the
 * order, kind, id and bounds of the fourteen children added, and that each parameter and the tuner
 * view are bound to their controls. It also checks the menu item lists, the initial values shown
 * without notifications, the knob texts, and that rebuilding, removing or clearing leaves no stale
 * controls or bindings. componentOf maps each pkControl to the JUCE component it wraps, so
 * controller.controls can be compared with the window's children index by index.
 */
#include "ControllerWindow.h"
#include "widgets/pkButton.h"
#include "widgets/pkKnob.h"
#include "widgets/pkMenu.h"
#include "widgets/pkView.h"

#include <gtest/gtest.h>

namespace
{
// Tries knob, menu and button in turn and treats anything else as a pkView. The reference
// dynamic_cast throws std::bad_cast if the control is not a pkView.
juce::Component& componentOf (pkControl& control)
{
    if (auto* knob = dynamic_cast<pkKnob*> (&control))
        return knob->slider;
    if (auto* menu = dynamic_cast<pkMenu*> (&control))
        return menu->box;
    if (auto* button = dynamic_cast<pkButton*> (&control))
        return button->button;
    return dynamic_cast<pkView&> (control).button;
}
} // namespace

TEST_F (ControllerFixture, BuildsThirteenControlsFromBottomToTop)
{
    ASSERT_TRUE (controller.buildControls());
    EXPECT_TRUE (controller.built);
    EXPECT_EQ (controller.container.component, &window);

    struct Row
    {
        int kind;
        const char* id;
        juce::Rectangle<int> bounds;
    };
    // The rows are in child order, and JUCE paints child 0 furthest back: the 600×400 background
    // comes first and the two strip views come last.
    const Row rows[] = {
        { KindView, "", { 0, 0, 600, 400 } },
        { KindView, "", { 556, 0, 44, 24 } },
        { KindButton, "90001", { 230, 40, 130, 35 } },
        { KindKnob, "0", { 107, 54, 60, 60 } },
        { KindKnob, "1", { 433, 54, 60, 60 } },
        { KindMenu, "2", { 54, 197, 173, 20 } },
        { KindMenu, "3", { 391, 197, 173, 20 } },
        { KindMenu, "4", { 12, 380, 173, 20 } },
        { KindMenu, "5", { 182, 380, 173, 20 } },
        { KindMenu, "6", { 287, 380, 173, 20 } },
        { KindMenu, "7", { 434, 380, 173, 20 } },
        { KindMenu, "8", { 213, 322, 173, 20 } },
        { KindView, "", { 227, 161, 1820, 28 } },
        { KindView, "", { 227, 161, 144, 32 } },
    };
    // Both the window and the controls list must hold exactly fourteen entries before the
    // index-by-index loop runs.
    ASSERT_EQ (window.getNumChildComponents(), 14);
    ASSERT_EQ (controller.controls.size(), 14u);
    for (int i = 0; i < 14; ++i)
    {
        SCOPED_TRACE (i);
        auto& control = *controller.controls[(size_t) i];
        auto* child = window.getChildComponent (i);
        EXPECT_EQ (&componentOf (control), child);
        EXPECT_EQ (control.getKind(), rows[i].kind);
        EXPECT_EQ (child->getComponentID(), rows[i].id);
        EXPECT_EQ (child->getBounds(), rows[i].bounds);
        EXPECT_TRUE (child->isVisible());
    }

    // Parameter p is bound to controls[3 + p], because controls 0 to 2 are the background, the
    // version label and the link button. Control 12, the 1820×28 strip, is the tuner view.
    for (size_t p = 0; p < parameterCount; ++p)
        EXPECT_EQ (engine.parameters[p]->control.load(), controller.controls[3 + p].get()) << p;
    EXPECT_EQ (engine.tunerView, controller.controls[12].get());
    EXPECT_EQ (dynamic_cast<pkView&> (*controller.controls[1]).button.getButtonText(), JucePlugin_VersionString);
}

TEST_F (ControllerFixture, MenusListTheirChoicesThreeBlanksInWithIdsTwoAbovePositions)
{
    controller.buildControls();
    // Every menu parameter from PitchIndex to FunctionModeIndex is checked against its choice
    // list.
    for (int index = PitchIndex; index <= FunctionModeIndex; ++index)
    {
        SCOPED_TRACE (index);
        const auto& list = controller.choiceLists.entries ((int) engine.parameters[(size_t) index]->choiceList);
        auto& box = menu (index).box;
        ASSERT_EQ (box.getNumItems(), (int) list.size());
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            EXPECT_EQ (box.getItemText (i), juce::String ("   ") + list[(size_t) i].text);
            EXPECT_EQ (box.getItemId (i), i + 2);
        }
    }
    EXPECT_EQ (menu (PitchIndex).box.getNumItems(), 31);
    EXPECT_EQ (menu (PitchIndex).box.getItemText (0), "   2nd Harmony +2/+1");
    // Pitch starts at position 1, "3rd Harmony +3/+4", and Key starts at "C / Am".
    EXPECT_EQ (menu (PitchIndex).box.getSelectedItemIndex(), 1);
    EXPECT_EQ (menu (PitchIndex).box.getText(), "   3rd Harmony +3/+4");
    EXPECT_EQ (menu (KeyIndex).box.getText(), "   C  / Am");
}

TEST_F (ControllerFixture, ABuildShowsTheParameterValuesWithoutNotifying)
{
    engine.setParameterValue (BlendIndex, 0.8f);
    engine.setParameterValue (DetuneIndex, 0.25f);
    engine.setParameterValue (PitchIndex, 9.0f);
    engine.setParameterValue (KeyIndex, 5.0f);
    engine.setParameterValue (FunctionModeIndex, 2.0f);
    // The build reads the values already in the engine. For example, Pitch 9.0 shows "+3", Key 5.0
    // shows "F / Dm" and Function Mode 2.0 shows "Keyboard-Force Mode". Transient Mode was never
    // set and shows its default.
    controller.buildControls();

    EXPECT_FLOAT_EQ ((float) knob (BlendIndex).getValue(), 0.8f);
    EXPECT_FLOAT_EQ ((float) knob (DetuneIndex).getValue(), 0.25f);
    EXPECT_EQ (menu (PitchIndex).box.getText(), "   +3");
    EXPECT_EQ (menu (KeyIndex).box.getText(), "   F  / Dm");
    EXPECT_EQ (menu (TransientModeIndex).box.getText(), "   Transient Fix On");
    EXPECT_EQ (menu (FunctionModeIndex).box.getText(), "   Keyboard-Force Mode");
    EXPECT_EQ (window.notifications, 0);
}

// What the bubble shows while a knob turns.
TEST_F (ControllerFixture, KnobsReadInTheirParametersUnits)
{
    controller.buildControls();
    struct Case
    {
        int index;
        double normalised;
        const char* text;
    };
    // Detune maps 0 to 1 onto −100 to +100 cents. 0.615 gives (0.615 − 0.5)·200 = +23. 0.4999
    // gives −0.02, which shows as "0 cents" with no sign.
    const Case cases[] = {
        { BlendIndex, 0.74, "74 % wet" },     { BlendIndex, 0.0, "0 % wet" },       { BlendIndex, 1.0, "100 % wet" },
        { DetuneIndex, 0.615, "+23 cents" },  { DetuneIndex, 0.0, "-100 cents" },   { DetuneIndex, 1.0, "+100 cents" },
        { DetuneIndex, 0.5, "0 cents" },      { DetuneIndex, 0.4999, "0 cents" },   { DetuneIndex, 0.4, "-20 cents" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (knob (c.index).slider.getTextFromValue (c.normalised), c.text) << c.index << " at " << c.normalised;
}

TEST_F (ControllerFixture, RebuildsNeverAccumulate)
{
    // Four builds in a row each leave fourteen children and fourteen controls, so each build
    // replaces the previous set.
    for (int round = 0; round < 4; ++round)
    {
        controller.buildControls();
        EXPECT_EQ (window.getNumChildComponents(), 14) << round;
        EXPECT_EQ (controller.controls.size(), 14u) << round;
    }
}

// Closing the window removes the controls; the controller's destructor only
// clears them. Either way nothing may stay bound to a deleted control.
TEST_F (ControllerFixture, TakingControlsAwayUnbindsEveryOne)
{
    struct Case
    {
        const char* way;
        void (pcontroller::*takeAway)();
        bool letsTheWindowGo;
    };
    // Each case calls a different member function through a pointer. Only removeControls is also
    // expected to reset built and the container.
    const Case cases[] = { { "remove", &pcontroller::removeControls, true },
                           { "clear", &pcontroller::clearControls, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.way);
        controller.buildControls();
        (controller.*c.takeAway)();
        EXPECT_EQ (window.getNumChildComponents(), 0);
        EXPECT_TRUE (controller.controls.empty());
        EXPECT_EQ (engine.tunerView, nullptr);
        for (const auto& p : engine.parameters)
            EXPECT_EQ (p->control.load(), nullptr);
        if (c.letsTheWindowGo)
        {
            EXPECT_FALSE (controller.built);
            EXPECT_EQ (controller.container.component, nullptr);
        }
    }
}

// With the editor slot empty, the build still succeeds and makes all fourteen controls, but none
// of them are placed in the window.
TEST_F (ControllerFixture, ABuildWithoutAWindowMakesUnplacedControls)
{
    processor.editorSlot.component = nullptr;
    EXPECT_TRUE (controller.buildControls());
    EXPECT_EQ (controller.controls.size(), 14u);
    EXPECT_EQ (window.getNumChildComponents(), 0);
    controller.removeControls();
    EXPECT_TRUE (controller.controls.empty());
}
