#include "OnScreenEditor.h"

#include <vector>

namespace
{
std::vector<double> valuesOf (const PitchEngine& engine)
{
    std::vector<double> values;
    for (const auto& p : engine.parameters)
        values.push_back (p->normalised.load());
    return values;
}
} // namespace

// A musician chooses a harmony and a key with the mouse and touches a knob;
// the arrow keys pressed afterwards are the host's, not the harmony's, while
// the mouse still turns the knobs.
TEST_F (OnScreenEditorFixture, ArrowKeysAfterMouseChoicesChangeNothing)
{
    ASSERT_TRUE (chooseWithTheMouse (PitchIndex, "   +7", 13));
    ASSERT_TRUE (chooseWithTheMouse (KeyIndex, "   G  / Em", 7));
    click (knob (BlendIndex).slider);

    const auto before = valuesOf (engine);
    for (const int code : { juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::leftKey,
                            juce::KeyPress::rightKey })
    {
        const juce::KeyPress key (code);
        const auto name = key.getTextDescription();
        EXPECT_FALSE (peer->handleKeyPress (key)) << name << " was kept from the host";
        runMessagesFor (20);
        EXPECT_EQ (valuesOf (engine), before) << name;
    }
    EXPECT_FALSE (editor->hasKeyboardFocus (true));

    drag (knob (BlendIndex).slider, 30.0f);
    EXPECT_GT (engine.parameters[BlendIndex]->normalised.load(), before[BlendIndex]);
    turnWheel (knob (DetuneIndex).slider, 0.5f);
    EXPECT_GT (engine.parameters[DetuneIndex]->normalised.load(), before[DetuneIndex]);
}
