/*
 * Checks that two clicks in a row return the Blend and Detune knobs to their plain defaults, 0.5
 * and 0.0, after a drag has moved them away.
 */
#include "OnScreenEditor.h"

TEST_F (OnScreenEditorFixture, ADoubleClickReturnsAKnobToItsDefault)
{
    struct Case
    {
        int index;
        double plainDefault;
    };
    for (const auto& c : { Case { BlendIndex, 0.5 }, Case { DetuneIndex, 0.0 } })
    {
        const auto& plain = engine.parameters[(size_t) c.index]->plain;
        auto& slider = knob (c.index).slider;
        drag (slider, 40.0f);
        // The drag must first move the knob off its default, or the double click would pass
        // without doing anything.
        ASSERT_NE (plain.load(), c.plainDefault) << c.index;

        click (slider);
        click (slider);
        EXPECT_EQ (plain.load(), c.plainDefault) << c.index;
    }
}
