/*
 * Tests the editor window through the fixture's processor, engine and editor: its fixed size and
 * display timer, closing and reopening, controls writing their parameters, how a text field's
 * component ID picks a parameter, the link button and the tuner tick.
 */
#include "EditorFixture.h"
#include "MouseClick.h"

namespace
{
// Casts the fixture's generic editor to the concrete type so tests can reach its timer and
// callbacks; a wrong type throws std::bad_cast.
VizaViziAudioProcessorEditor& window (EditorFixture& f)
{
    return dynamic_cast<VizaViziAudioProcessorEditor&> (*f.editor);
}
} // namespace

TEST_F (EditorFixture, OpensAFixedSixHundredByFourHundredWindowThatTicks)
{
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 400);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (processor.editorSlot.component, editor.get());
    EXPECT_TRUE (processor.controller.built);
    EXPECT_EQ (editor->getNumChildComponents(), 14);
    EXPECT_TRUE (window (*this).isTimerRunning());
    // A 33 ms interval gives roughly thirty ticks a second.
    EXPECT_EQ (window (*this).getTimerInterval(), 33);
}

TEST_F (EditorFixture, ClosingAndReopeningKeepsOneSetOfControlsAndTheValues)
{
    // Set once before the loop; each of the three reopenings must show 0.2 again.
    knob (BlendIndex).slider.setValue (0.2, juce::sendNotificationSync);
    for (int round = 0; round < 3; ++round)
    {
        close();
        EXPECT_EQ (processor.editorSlot.component, nullptr);
        EXPECT_FALSE (processor.controller.built);
        EXPECT_TRUE (processor.controller.controls.empty());
        EXPECT_EQ (engine.tunerView, nullptr);
        // Closing must leave no parameter pointing at a destroyed control.
        for (const auto& p : engine.parameters)
            EXPECT_EQ (p->control.load(), nullptr);

        open();
        EXPECT_EQ (editor->getNumChildComponents(), 14) << round;
        EXPECT_FLOAT_EQ ((float) knob (BlendIndex).getValue(), 0.2f) << round;
    }
}

TEST_F (EditorFixture, ControlChangesReachTheParameters)
{
    knob (BlendIndex).slider.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (engine.parameters[BlendIndex]->normalised.load(), 1.0);
    EXPECT_TRUE (engine.controlsDirty.exchange (false));

    knob (DetuneIndex).slider.setValue (0.25, juce::sendNotificationSync);
    // Detune's plain value differs from the slider's: 0.25 on the slider must read -0.5.
    EXPECT_EQ (engine.parameters[DetuneIndex]->plain.load(), -0.5);

    // For a menu, item index 2 must become both the plain value and the choice index.
    menu (KeyIndex).box.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (engine.parameters[KeyIndex]->plain.load(), 2.0);
    EXPECT_EQ (engine.parameters[KeyIndex]->choiceIndex.load(), 2);

    menu (PitchIndex).box.setSelectedItemIndex (30, juce::sendNotificationSync);
    EXPECT_EQ (engine.parameters[PitchIndex]->choiceIndex.load(), 30);
    // Choosing a pitch must leave the engine at the Retune reinit level.
    EXPECT_EQ (engine.reinitLevel.load(), ReinitLevel::Retune);
}

TEST_F (EditorFixture, ComponentIdsAreReadAsDecimalNumbers)
{
    struct Case
    {
        const char* id;
        int changed; // parameter expected to change, -1 for none
    };
    // The ID is read as leading decimal digits after spaces: "  4" gives 4 and "5abc" gives 5,
    // while "abc" and "" read as 0 and so change parameter 0, and "-1" changes none.
    const Case cases[] = { { "1", 1 }, { "  4", 4 }, { "5abc", 5 }, { "abc", 0 }, { "-1", -1 }, { "", 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // A fresh processor for each case, so one case's 0.75 cannot show in the next.
        VizaViziAudioProcessor fresh;
        auto editorWindow = std::unique_ptr<juce::AudioProcessorEditor> (fresh.createEditor());
        juce::TextEditor field;
        field.setComponentID (c.id);
        field.setText ("0.75");
        dynamic_cast<VizaViziAudioProcessorEditor&> (*editorWindow).textEditorFocusLost (field);

        for (int i = 0; i < parameterCount; ++i)
        {
            const auto& p = *fresh.engine.parameters[(size_t) i];
            // Choice parameters hold 0.75 as their plain value, the others as their normalised
            // value.
            const double shown = p.kind == ParameterKind::Choice ? p.plain.load() : p.normalised.load();
            EXPECT_EQ (shown == 0.75, i == c.changed) << i;
        }
    }
}

TEST_F (EditorFixture, TheLinkAreaOpensTheMakersPageOncePerClick)
{
    // Hit tests look only at visible windows, as on screen.
    editor->setVisible (true);
    // (231, 41) lands on the link button and (229, 41) on the editor itself, so the link's left
    // edge lies between them.
    auto* link = editor->getComponentAt (231, 41);
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->getComponentID(), "90001");
    EXPECT_EQ (link, &dynamic_cast<pkButton&> (control (2)).button);

    // Cleared first, so the check after the click shows that the click set it.
    engine.controlsDirty.store (false);
    clickComponent (*link, { 1.0f, 1.0f });
    EXPECT_EQ (pagesOpened, 1);
    EXPECT_TRUE (engine.controlsDirty.load());
    // A second click opens the page again: one page per click.
    clickComponent (*link, { 1.0f, 1.0f });
    EXPECT_EQ (pagesOpened, 2);

    auto* outside = editor->getComponentAt (229, 41);
    EXPECT_EQ (dynamic_cast<juce::Button*> (outside), nullptr);
    EXPECT_EQ (outside, editor.get());
}

TEST_F (EditorFixture, EachTickMovesTheTuner)
{
    // A frequency that is not silence, so that the single tick moves the strip's source x to 142.
    engine.tunerFrequency.store (466.1637615);
    engine.tunerHearsSilence.store (false);
    window (*this).timerCallback();
    EXPECT_EQ (strip().lookAndFeel.sourceX, 142);
}
