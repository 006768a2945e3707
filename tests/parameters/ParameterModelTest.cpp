/*
 * These tests cover the parameter table and the setter: the defaults of all nine parameters, the
 * sizes and texts of the choice lists, clamping, which flags each index raises, ids beyond the
 * table, pushing values to bound controls, and notices to the host. Each test gets an engine set
 * up over its own ChoiceLists. clearFlags returns controlsDirty, reinitRequested and reinitLevel
 * to a fresh engine's values, so a case sees only the flags raised by its own setParameterValue
 * call. refreshControls reads the stored values out to whatever pkControl is bound to each
 * parameter.
 */
#include "parameters/pkControl.h"
#include "engine/PitchEngine.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct ParameterModelFixture : ::testing::Test
{
    ParameterModelFixture() { engine.setup (44100.0, nullptr, lists); }

    void clearFlags()
    {
        engine.controlsDirty = false;
        engine.reinitRequested = false;
        // Full is the level a fresh engine holds, as FreshInstanceHoldsTheDefaults checks.
        engine.reinitLevel = ReinitLevel::Full;
    }

    ChoiceLists lists;
    PitchEngine engine;
};

struct Defaults
{
    int index;
    const char* name;
    ParameterKind kind;
    double plain;
    double normalised;
    int choiceIndex;
    const char* choiceText;
};

// Detune's plain 0 sits at normalised 0.5, while Pitch's plain 1 is normalised 1/30 of its 30
// steps.
const Defaults defaults[] = {
    { 0, "Blend", ParameterKind::Continuous, 0.5, 0.5, 0, nullptr },
    { 1, "Detune", ParameterKind::Continuous, 0.0, 0.5, 0, nullptr },
    { 2, "Pitch", ParameterKind::Choice, 1.0, 1.0 / 30.0, 1, "3rd Harmony +3/+4" },
    { 3, "Key", ParameterKind::Choice, 0.0, 0.0, 0, "C  / Am" },
    { 4, "Transient Mode", ParameterKind::Choice, 1.0, 1.0, 1, "Transient Fix On" },
    { 5, "MonoStereo", ParameterKind::Choice, 0.0, 0.0, 0, "Mono" },
    { 6, "Detect Mode", ParameterKind::Choice, 0.0, 0.0, 0, "Tuner Display" },
    { 7, "Function Mode", ParameterKind::Choice, 0.0, 0.0, 0, "Normal Mode" },
    { 8, "Formants", ParameterKind::Choice, 0.0, 0.0, 0, "Formants Shifted" },
};
} // namespace

TEST (ChoiceListsTest, SizesAndPositions)
{
    ChoiceLists lists;
    // The first list has 31 entries, covering the pitch choices 0 to 30.
    const int sizes[] = { 31, 12, 2, 2, 2, 3, 2 };
    for (int list = 0; list < ChoiceLists::listCount; ++list)
    {
        ASSERT_EQ (lists.size (list), sizes[list]);
        for (int i = 0; i < sizes[list]; ++i)
            EXPECT_EQ (lists.entries (list)[(size_t) i].position, i);
    }
    EXPECT_EQ (lists.text (0, 30), "-12");
    EXPECT_EQ (lists.text (1, 11), "B  / G#m");
    EXPECT_EQ (lists.text (5, 2), "Keyboard-Force Mode");
    EXPECT_EQ (lists.text (6, 1), "Formants Kept");
}

TEST_F (ParameterModelFixture, FreshInstanceHoldsTheDefaults)
{
    ASSERT_EQ (engine.parameters.size(), 9u);
    for (const auto& d : defaults)
    {
        SCOPED_TRACE (d.name);
        const auto& p = *engine.parameters[(size_t) d.index];
        EXPECT_EQ (p.name, d.name);
        EXPECT_EQ (p.kind, d.kind);
        EXPECT_DOUBLE_EQ (p.plain, d.plain);
        EXPECT_DOUBLE_EQ (p.normalised, d.normalised);
        EXPECT_EQ (p.choiceIndex, d.choiceIndex);
        // A fresh engine has no control bound to any parameter.
        EXPECT_EQ (p.control.load(), nullptr);
        if (d.choiceText != nullptr)
        {
            EXPECT_EQ (lists.text ((int) p.choiceList, p.choiceIndex), d.choiceText);
        }
    }
    EXPECT_EQ (engine.reinitLevel.load(), ReinitLevel::Full);
    EXPECT_FALSE (engine.reinitRequested);
}

TEST_F (ParameterModelFixture, SetterClampsAndStores)
{
    struct Case
    {
        int index;
        float value;
        double plain;
        double normalised;
        int choiceIndex;
    };
    // Pitch 40 clamps to 30, and Key 2.7 keeps its plain value 2.7 with normalised 2.7/11 and
    // index 2, the whole part; Detune 0.25 is normalised and gives plain 2 × 0.25 − 1 = −0.5, and
    // Formants 3 clamps to 1.
    const Case cases[] = {
        { 2, 40.0f, 30.0, 1.0, 30 },
        { 2, -3.0f, 0.0, 0.0, 0 },
        { 3, 2.7f, (double) 2.7f, (double) 2.7f / 11.0, 2 },
        { 0, 1.5f, 1.0, 1.0, 0 },
        { 0, -0.5f, 0.0, 0.0, 0 },
        { 1, 0.25f, -0.5, 0.25, 0 },
        { 7, 2.0f, 2.0, 1.0, 2 },
        { 8, 3.0f, 1.0, 1.0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        engine.setParameterValue (c.index, c.value);
        const auto& p = *engine.parameters[(size_t) c.index];
        EXPECT_DOUBLE_EQ (p.plain, c.plain);
        EXPECT_DOUBLE_EQ (p.normalised, c.normalised);
        EXPECT_EQ (p.choiceIndex, c.choiceIndex);
    }
}

// Clamping lets ±infinity through as a bound but not NaN, which would reach
// every output sample through "Blend" and an integer conversion elsewhere.
TEST_F (ParameterModelFixture, NotANumberLeavesEveryParameterUnchanged)
{
    for (int index = 0; index < (int) engine.parameters.size(); ++index)
    {
        SCOPED_TRACE (index);
        // Each parameter is moved off its default first, so "unchanged" cannot pass by matching
        // the default.
        engine.setParameterValue (index, index == BlendIndex || index == DetuneIndex ? 0.75f : 1.0f);
        // Flags are cleared after the first set so that any flag seen afterwards came from the NaN
        // call.
        clearFlags();
        const auto& p = *engine.parameters[(size_t) index];
        const double plain = p.plain, normalised = p.normalised;
        const int choiceIndex = p.choiceIndex;

        engine.setParameterValue (index, std::numeric_limits<float>::quiet_NaN());

        EXPECT_EQ (p.plain, plain);
        EXPECT_EQ (p.normalised, normalised);
        EXPECT_EQ (p.choiceIndex, choiceIndex);
        EXPECT_FALSE (engine.controlsDirty);
        EXPECT_FALSE (engine.reinitRequested);
    }
}

TEST_F (ParameterModelFixture, FlagsByIndex)
{
    struct Case
    {
        int index;
        float value;
        bool dirty;
        bool requested;
        ReinitLevel level;
    };
    // Blend marks only controlsDirty, Detune asks for a full reinit and each choice for a retune;
    // ids outside the table, 9 included, mark dirty, with 91001 also requesting a full reinit,
    // while -1 raises nothing.
    const Case cases[] = {
        { 0, 0.7f, true, false, ReinitLevel::Full },
        { 1, 0.25f, true, true, ReinitLevel::Full },
        { 2, 9.0f, true, true, ReinitLevel::Retune },
        { 3, 4.0f, true, true, ReinitLevel::Retune },
        { 4, 0.0f, true, true, ReinitLevel::Retune },
        { 5, 1.0f, true, true, ReinitLevel::Retune },
        { 6, 1.0f, true, true, ReinitLevel::Retune },
        { 7, 1.0f, true, true, ReinitLevel::Retune },
        { 8, 1.0f, true, true, ReinitLevel::Retune },
        { -1, 1.0f, false, false, ReinitLevel::Full },
        { 12345, 0.0f, true, false, ReinitLevel::Full },
        { 90001, 0.99f, true, false, ReinitLevel::Full },
        { 91001, 0.0f, true, true, ReinitLevel::Full },
        { 9, 3.0f, true, false, ReinitLevel::Full },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        clearFlags();
        engine.setParameterValue (c.index, c.value);
        EXPECT_EQ (engine.controlsDirty, c.dirty);
        EXPECT_EQ (engine.reinitRequested, c.requested);
        EXPECT_EQ (engine.reinitLevel.load(), c.level);
    }
}

TEST_F (ParameterModelFixture, UnchangedValueComparesTheUnclampedArgument)
{
    engine.setParameterValue (0, 1.5f);
    clearFlags();
    // The 1.0 stored after clamping 1.5 equals this argument, so nothing is marked.
    engine.setParameterValue (0, 1.0f);
    EXPECT_FALSE (engine.controlsDirty);

    engine.setParameterValue (0, 1.5f);
    // 1.5 clamps to the same stored 1.0 yet marks dirty, because the comparison uses the argument
    // before clamping.
    EXPECT_TRUE (engine.controlsDirty);
    EXPECT_DOUBLE_EQ (engine.parameters[0]->normalised, 1.0);

    clearFlags();
    engine.setParameterValue (2, 1.0f); // Pitch already at 1
    EXPECT_FALSE (engine.controlsDirty);
    EXPECT_FALSE (engine.reinitRequested);
}

TEST_F (ParameterModelFixture, WebLinkOpensOnlyForExactlyOne)
{
    // Static so that the lambda can reach it without capturing anything; it is reset in case the
    // test runs again.
    static int opened;
    opened = 0;
    engine.openWebPage = [] { ++opened; };
    engine.setParameterValue (90001, 0.99f);
    EXPECT_EQ (opened, 0);
    // Only exactly 1.0 opens the page, and each such call opens it again, so two calls give 2.
    engine.setParameterValue (90001, 1.0f);
    engine.setParameterValue (90001, 1.0f);
    EXPECT_EQ (opened, 2);
    // Only the scheme prefix and the trailing query of the address are checked.
    EXPECT_NE (std::string (makerPageAddress).find ("https://"), std::string::npos);
    EXPECT_NE (std::string (makerPageAddress).rfind ("/?fromsite=q"), std::string::npos);
}

namespace
{
// Records the last value it was given and the number of setValue calls; its kind is fixed at
// construction.
struct FakeControl : pkControl
{
    explicit FakeControl (int k) : kind (k) {}
    void setValue (float v) override
    {
        value = v;
        ++calls;
    }
    double getValue() override { return value; }
    int getKind() override { return kind; }

    int kind;
    // -1 shows that setValue was never called.
    float value = -1.0f;
    int calls = 0;
};
} // namespace

TEST_F (ParameterModelFixture, RefreshControlsPushesByKind)
{
    // With no control bound, the call must touch nothing.
    engine.refreshControls(); // nothing bound: nothing to touch

    FakeControl knob (KindKnob), menu (KindMenu), button (KindButton), view (KindView);
    engine.parameters[1]->control = &knob;
    engine.parameters[2]->control = &menu;
    engine.parameters[0]->control = &button;
    engine.parameters[3]->control = &view;
    engine.setParameterValue (1, 0.75f);
    engine.setParameterValue (2, 9.0f);

    engine.refreshControls();
    EXPECT_FLOAT_EQ (knob.value, 0.75f);
    EXPECT_FLOAT_EQ (menu.value, 9.0f);
    // The button bound to Blend gets Blend's default 0.5, the knob gets Detune's normalised 0.75,
    // the menu gets Pitch's plain 9, and the view receives no call at all.
    EXPECT_FLOAT_EQ (button.value, 0.5f);
    EXPECT_EQ (view.calls, 0);
}

// The host hears of every setting that takes a new value, and of nothing
// else: not a repeated value, not a reserved id, not a restored state.
TEST_F (ParameterModelFixture, TheHostHearsOfEachNewSettingOnly)
{
    int told = 0;
    engine.settingChanged = [&told] { ++told; };
    struct Step
    {
        const char* what;
        int index;
        float value;
        int toldAfter;
    };
    // The counts are cumulative and the steps run in order, each one after the last.
    const Step steps[] = {
        { "a new blend", BlendIndex, 0.25f, 1 },
        { "the same blend again", BlendIndex, 0.25f, 1 },
        { "a new pitch", PitchIndex, 7.0f, 2 },
        { "the same pitch again", PitchIndex, 7.0f, 2 },
        { "formants kept", FormantsIndex, 1.0f, 3 },
        { "NaN", DetuneIndex, std::numeric_limits<float>::quiet_NaN(), 3 },
        { "the state reloaded", FullReinitId, 1.0f, 3 },
        { "the web link", WebLinkId, 0.0f, 3 },
        { "an index below the list", -1, 0.5f, 3 },
    };
    for (const auto& s : steps)
    {
        engine.setParameterValue (s.index, s.value);
        EXPECT_EQ (told, s.toldAfter) << s.what;
    }

    // The nine fields change several values and keep Formants shifted, yet the host hears nothing.
    const std::string saved = "0.9,0.1,0.5,0.5,0,1,1,1,0";
    engine.readState (saved.c_str(), (int) saved.size());
    EXPECT_EQ (told, 3) << "a restored state";
}
