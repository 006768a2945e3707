/*
 * These tests cover the engine's text state, where writeState produces comma-separated normalised
 * values with three decimals and readState parses them back. Each test gets a fixture engine set
 * up over its own choice lists. restore() hands the bytes over with a NUL after them and passes
 * only their count, as the processor does. The cases cover the default text, independence from the
 * process locale, round trips between engines, every choice of every list, the optional ninth
 * Formants field, malformed input, and how restored plain values map to choice indices.
 */
#include "engine/PitchEngine.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace
{
struct StateFixture : ::testing::Test
{
    // Each test starts from a freshly set up engine at 44.1 kHz.
    StateFixture() { engine.setup (44100.0, nullptr, lists); }

    // As the processor hands it over: the bytes plus a terminating NUL.
    void restore (const std::string& bytes)
    {
        // The copy ensures c_str ends in a NUL just past the bytes, while the count passed leaves
        // that NUL out.
        std::string text = bytes;
        engine.readState (text.c_str(), (int) bytes.size());
    }

    double normalised (int i) const { return engine.parameters[(size_t) i]->normalised; }
    double plain (int i) const { return engine.parameters[(size_t) i]->plain; }
    int choice (int i) const { return engine.parameters[(size_t) i]->choiceIndex; }

    // The lists are declared before the engine that is set up with them, so they are built first
    // and destroyed last.
    ChoiceLists lists;
    PitchEngine engine;
};
} // namespace

TEST_F (StateFixture, FreshInstanceWritesTheKnownText)
{
    const std::string text = engine.writeState();
    EXPECT_EQ (text, "0.500,0.500,0.033,0.000,1.000,0.000,0.000,0.000");
    // 47 characters plus the NUL make the 48 bytes that the hosting test finds inside the host's
    // chunk.
    EXPECT_EQ (text.size() + 1, 48u);
}

TEST_F (StateFixture, WritingIgnoresTheProcessLocale)
{
    // setlocale may return null, and the string it returns may be overwritten by the next call, so
    // it is copied at once, with "C" as the fallback.
    const char* previous = std::setlocale (LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    ASSERT_NE (std::setlocale (LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale: ./setup.sh generates it";
    restore ("0.25,0.75");
    const std::string text = engine.writeState();
    // The locale is restored before the check so that later tests run under the original one
    // whatever the result.
    std::setlocale (LC_NUMERIC, saved.c_str());
    // The comma-decimal locale must not turn "0.250" into "0,250".
    EXPECT_EQ (text.substr (0, 11), "0.250,0.750");
}

TEST_F (StateFixture, RoundTripsValuesWrittenByThisProgram)
{
    // 2/3 is written with three decimals as "0.667".
    engine.setParameterValue (0, 2.0f / 3.0f);
    engine.setParameterValue (1, 0.1f);
    // Choice parameters are set by plain value, so 17 is Pitch choice 17.
    engine.setParameterValue (2, 17.0f);
    engine.setParameterValue (3, 7.0f);
    engine.setParameterValue (7, 2.0f);
    const std::string text = engine.writeState();
    EXPECT_EQ (text.substr (0, 5), "0.667");

    ChoiceLists otherLists;
    PitchEngine other;
    // The second engine runs at 48 kHz to show that the state text does not depend on the sample
    // rate.
    other.setup (48000.0, nullptr, otherLists);
    other.readState (text.c_str(), (int) text.size());
    EXPECT_EQ (other.writeState(), text);
    // Choices survive the three-decimal rounding: 17/30 is written as "0.567", and 0.567 × 30 =
    // 17.01 restores to choice 17.
    EXPECT_EQ (other.parameters[2]->choiceIndex, 17);
    EXPECT_EQ (other.parameters[3]->choiceIndex, 7);
    EXPECT_EQ (other.parameters[7]->choiceIndex, 2);
}

TEST_F (StateFixture, EveryChoiceOfEveryListRestoresExactly)
{
    for (int index = 2; index < parameterCount; ++index)
    {
        const auto& p = *engine.parameters[(size_t) index];
        // range is the largest plain value, so c runs over every choice from 0 to range inclusive.
        for (int c = 0; c <= (int) p.range; ++c)
        {
            engine.setParameterValue (index, (float) c);
            const std::string text = engine.writeState();
            // The value is changed before restoring, so the check depends on readState rather than
            // on the value left from the set.
            engine.setParameterValue (index, 0.5f);
            restore (text);
            EXPECT_EQ (choice (index), c) << "parameter " << index;
        }
    }
}

// "Formants" is written only when it keeps the formants, so a setting any
// earlier build could hold saves as that build saved it; a blob of exactly
// the earlier builds' eight fields shifts them, whatever the instance held.
TEST_F (StateFixture, FormantsFieldRules)
{
    const std::string firstEight = "0.500,0.500,0.033,0.000,1.000,0.000,0.000,0.000";
    struct Case
    {
        const char* name;
        int heldBefore;
        const char* blob;
        int formantsAfter;
        std::string written;
    };
    // Each case sets Formants itself first, so the cases do not depend on their order; a null blob
    // skips restore and only checks writing.
    const Case cases[] = {
        { "kept writes a ninth field", formantschoice::kept, nullptr, formantschoice::kept, firstEight + ",1.000" },
        { "shifted writes eight", formantschoice::shifted, nullptr, formantschoice::shifted, firstEight },
        { "eight fields restore shifted", formantschoice::kept, "0.5,0.5,0.033,0,1,0,0,0", formantschoice::shifted, firstEight },
        { "nine fields restore kept", formantschoice::shifted, "0.5,0.5,0.033,0,1,0,0,0,1", formantschoice::kept, firstEight + ",1.000" },
        { "a short blob keeps kept", formantschoice::kept, "0.5,0.5", formantschoice::kept, firstEight + ",1.000" },
        { "a short blob keeps shifted", formantschoice::shifted, "0.5,0.5", formantschoice::shifted, firstEight },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.setParameterValue (FormantsIndex, (float) c.heldBefore);
        if (c.blob != nullptr)
            restore (c.blob);
        EXPECT_EQ (choice (FormantsIndex), c.formantsAfter);
        EXPECT_EQ (engine.writeState(), c.written);
    }
}

TEST_F (StateFixture, RestoreCases)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        double expected[8]; // normalised values; -1 means "unchanged from default"
    };
    // These are the defaults as normalised values; Pitch is choice 1 of 30 steps, so 1/30.
    const double d[8] = { 0.5, 0.5, 1.0 / 30.0, 0.0, 1.0, 0.0, 0.0, 0.0 };
    // A field with no valid number leaves its parameter at the default but still counts as a
    // field, as ",,,,0.5" puts 0.5 into parameter 4.
    const Case cases[] = {
        { "all ones", "1,1,1,1,1,1,1,1", { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "single field", "0.2", { 0.2, -1, -1, -1, -1, -1, -1, -1 } },
        { "comma as last byte", "0.2,", { 0.2, -1, -1, -1, -1, -1, -1, -1 } },
        { "comma then NUL", std::string ("0.2,\0", 5), { 0.2, -1, -1, -1, -1, -1, -1, -1 } },
        { "letters then number", "abc,0.5", { -1, 0.5, -1, -1, -1, -1, -1, -1 } },
        { "empty blob", "", { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "one word", "garbage", { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "empty fields before a number", ",,,,0.5", { -1, -1, -1, -1, 0.5, -1, -1, -1 } },
        { "eight empty fields", ",,,,,,,", { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "out of range clamps, overflow is no number", "7,-3,1e999,-1e999", { 1, 0, -1, -1, -1, -1, -1, -1 } },
        { "nan is no number", "nan,NAN(0x1),0.25", { -1, -1, 0.25, -1, -1, -1, -1, -1 } },
        { "infinity is no number", "inf,-infinity", { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "blanks around and plus", "  +0.25, \t0.75 ", { 0.25, 0.75, -1, -1, -1, -1, -1, -1 } },
        { "NUL stops the scan", std::string ("0.1\0,0.9", 8), { 0.1, -1, -1, -1, -1, -1, -1, -1 } },
        { "extra fields ignored", "0,0,0,0,0,0,0,0,1,1,1", { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "trailing junk in field", "0.25xyz,0.5", { -1, 0.5, -1, -1, -1, -1, -1, -1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChoiceLists freshLists;
        PitchEngine fresh;
        fresh.setup (44100.0, nullptr, freshLists);
        // Cleared so that the check after restoring shows readState never sets controlsDirty.
        fresh.controlsDirty = false;
        std::string text = c.bytes;
        fresh.readState (text.c_str(), (int) c.bytes.size());
        for (int i = 0; i < 8; ++i)
        {
            // The -1 marker means the parameter's default.
            const double want = c.expected[i] < 0 ? d[i] : c.expected[i];
            EXPECT_NEAR (fresh.parameters[(size_t) i]->normalised, want, 1e-12) << "parameter " << i;
        }
        EXPECT_FALSE (fresh.controlsDirty);
    }
}

// The plain values behind the normalised ones: a choice keeps the unrounded
// plain value, while its index is the nearest choice.
TEST_F (StateFixture, RestoredPlainValuesAndChoices)
{
    constexpr double unchecked = -99.0;
    struct Case
    {
        const char* name;
        const char* bytes;
        double plains[8];
        int pitchChoice; // -1: unchecked
    };
    const Case cases[] = {
        { "pitch 0.033 is just below choice 1", "0.5,0.5,0.033",
          { unchecked, unchecked, 0.99, unchecked, unchecked, unchecked, unchecked, unchecked }, 1 },
        { "all ones give every maximum", "1,1,1,1,1,1,1,1", { 1, 1, 30, 11, 1, 1, 1, 2 }, 30 },
        // After "all ones": a field with no number leaves its setting alone.
        { "non-numeric detune keeps its value", "0.5,x",
          { 0.5, 1.0, unchecked, unchecked, unchecked, unchecked, unchecked, unchecked }, -1 },
    };
    // The cases share the fixture's engine and run in order.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore (c.bytes);
        for (int i = 0; i < 8; ++i)
        {
            if (c.plains[i] == unchecked)
                continue;
            EXPECT_NEAR (plain (i), c.plains[i], 1e-12) << "parameter " << i;
            // Only a whole plain value on a Choice parameter must equal its index; a fractional
            // one such as 0.99 is checked through pitchChoice instead.
            const bool wholeChoice = engine.parameters[(size_t) i]->kind == ParameterKind::Choice
                                     && c.plains[i] == std::floor (c.plains[i]);
            if (wholeChoice)
            {
                EXPECT_EQ (choice (i), (int) c.plains[i]) << "parameter " << i;
            }
        }
        if (c.pitchChoice >= 0)
        {
            EXPECT_EQ (choice (2), c.pitchChoice);
        }
    }
}
