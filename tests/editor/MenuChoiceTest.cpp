#include "OnScreenEditor.h"

// The display tick shows the parameters' values in the controls. A tick that
// comes as the menu closes, before the parameter holds the choice, would put
// the old choice back.
TEST_F (OnScreenEditorFixture, AChoiceSurvivesADisplayTickAsTheMenuCloses)
{
    ASSERT_NE (openMenu (KeyIndex), nullptr);
    ASSERT_TRUE (chooseFromOpenMenu ("   G  / Em"));
    engine.controlsDirty.store (true);
    juce::MessageManager::callAsync ([this] { processor.controller.updateDisplay(); });

    runMessagesFor (100);
    EXPECT_EQ (engine.parameters[KeyIndex]->choiceIndex.load(), 7);
    EXPECT_EQ (menu (KeyIndex).box.getText(), "   G  / Em");
}

// The Formants menu sits alone in the lower plate; a click there chooses the
// voice that keeps the formants.
TEST_F (OnScreenEditorFixture, TheFormantsMenuChoosesTheVoice)
{
    EXPECT_EQ (menu (FormantsIndex).box.getText(), "   Formants Shifted");
    ASSERT_TRUE (chooseWithTheMouse (FormantsIndex, "   Formants Kept", formantschoice::kept));
    EXPECT_EQ (engine.parameters[FormantsIndex]->choiceIndex.load(), formantschoice::kept);
}
