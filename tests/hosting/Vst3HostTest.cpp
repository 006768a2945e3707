// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a host would.

#include "engine/PitchEngine.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
using Set = juce::AudioChannelSet;

// Every test creates its own instance through load() from one description that is scanned once per
// suite, so no plug-in state carries from one test to the next.
struct Vst3Fixture : ::testing::Test
{
    // A failed ASSERT here returns early and leaves description null; SetUp then reports that
    // failure in every test instead of each test dereferencing null.
    static void SetUpTestSuite()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, QUINTALOOM_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1) << "no plug-in in " << QUINTALOOM_VST3_BUNDLE;
        // The copy is needed because the OwnedArray deletes its elements when found goes out of
        // scope at the end of this function.
        description = new juce::PluginDescription (*found[0]);
    }

    void SetUp() override { ASSERT_NE (description, nullptr) << "the VST3 bundle did not load"; }

    // Frees the copy after the last test and resets the static to null so it never points at freed
    // memory.
    static void TearDownTestSuite()
    {
        delete description;
        description = nullptr;
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void, so each caller checks the result for null again.
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 44100.0, int block = 512)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*description, rate, block, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // The host wraps the plug-in's own bytes in a chunk of its own.
    static std::unique_ptr<juce::XmlElement> hostChunk (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        // Unwraps the XML that JUCE stores in its binary wrapper; the result is null if the block
        // is not in that format.
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    // The plug-in's text up to its NUL; JUCE's own bypass data follows it.
    static std::string pluginBytes (juce::AudioPluginInstance& instance)
    {
        auto xml = hostChunk (instance);
        juce::MemoryBlock bytes;
        // The plug-in's own state is the base64 text of the IComponent child of the host's chunk.
        bytes.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
        const std::string all ((const char*) bytes.getData(), bytes.getSize());
        // The +1 keeps the NUL, so the default text of 47 characters comes back as 48 bytes; with
        // no NUL, npos + 1 wraps to 0 and the result is empty.
        return all.substr (0, all.find ('\0') + 1);
    }

    static juce::PluginDescription* description;
};

juce::PluginDescription* Vst3Fixture::description = nullptr;

juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// Laid out in stereo and prepared, as a host does before playing.
void startPlaying (juce::AudioPluginInstance& instance, int block)
{
    // Sets the layout before prepareToPlay, in the order a host uses.
    instance.setBusesLayout (layoutOf (Set::stereo(), Set::stereo()));
    instance.prepareToPlay (44100.0, block);
}
} // namespace

TEST_F (Vst3Fixture, DescribesItself)
{
    // These values come from the bundle scan alone, before any instance exists.
    EXPECT_EQ (description->name, "Quintaloom");
    EXPECT_EQ (description->manufacturerName, "Marrow Sound");
    EXPECT_EQ (description->version, "1.1.0");
    EXPECT_TRUE (description->category.contains ("Pitch Shift")) << description->category;
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->pluginFormatName, "VST3");

    // Checks the same plug-in through a live instance: it takes MIDI in, produces none and has an
    // editor.
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Quintaloom");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
}

TEST_F (Vst3Fixture, AcceptsOnlyMonoAndStereoPairs)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    // Only matching channel counts pass: mono to mono and stereo to stereo are accepted, and both
    // mixed pairs are refused.
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (Set::mono(), Set::mono())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::mono())));
}

TEST_F (Vst3Fixture, BypassIsTheOnlyParameter)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto& parameters = instance->getParameters();
    // Exactly one parameter reaches the host, and it must be the bypass parameter.
    ASSERT_EQ (parameters.size(), 1);
    EXPECT_EQ (instance->getBypassParameter(), parameters[0]);
}

TEST_F (Vst3Fixture, HostStateCarriesTheEightValues)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    // The length argument keeps the embedded NUL, which the constructor taking only a C string
    // would cut off.
    EXPECT_EQ (pluginBytes (*first), std::string ("0.500,0.500,0.033,0.000,1.000,0.000,0.000,0.000\0", 48));

    // Put a saved text of our own into the host's chunk and restore it elsewhere.
    const std::string saved ("0.250,0.750,0.600,0.636,0.000,1.000,1.000,0.500\0", 48);
    // The first instance's chunk serves as the envelope, so the wrapper and the bypass data stay
    // well formed; only the IComponent text is swapped.
    auto xml = hostChunk (*first);
    juce::MemoryBlock bytes (saved.data(), saved.size());
    // Clears the old text first; otherwise getAllSubText would join the old and new base64
    // strings.
    xml->getChildByName ("IComponent")->deleteAllTextElements();
    xml->getChildByName ("IComponent")->addTextElement (bytes.toBase64Encoding());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);

    auto second = load();
    ASSERT_NE (second, nullptr);
    // A second instance is used so the check cannot pass on state left over from the first.
    second->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (pluginBytes (*second), saved);
}

TEST_F (Vst3Fixture, AudioThroughTheHostEqualsTheEngineDriven)
{
    constexpr int block = 512;
    auto instance = load (44100.0, block);
    ASSERT_NE (instance, nullptr);
    startPlaying (*instance, block);

    // A bare engine at the same rate is the reference; both paths get identical input and must
    // agree sample for sample.
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (44100.0, nullptr, lists);
    std::vector<double> in[2], out[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        in[ch].resize (block);
        out[ch].resize (block);
    }

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // 30 blocks of 512 samples make 15360 samples, so state carried across block boundaries is
    // exercised.
    for (int b = 0; b < 30; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < block; ++k)
            {
                // Channel 1 runs at twice channel 0's frequency so swapped channels would show; b
                // * block + k keeps the phase continuous across blocks.
                const float x = 0.4f * std::sin (0.0628f * (float) (b * block + k) * (float) (ch + 1));
                buffer.setSample (ch, k, x);
                // The double input is the float sample widened, so the engine sees exactly what
                // the plug-in sees.
                in[ch][(size_t) k] = x;
            }

        // processBlock replaces the input in buffer with the output.
        instance->processBlock (buffer, midi);
        const double* inputs[2] = { in[0].data(), in[1].data() };
        double* outputs[2] = { out[0].data(), out[1].data() };
        engine.process (inputs, block, outputs);

        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < block; ++k)
                ASSERT_EQ (buffer.getSample (ch, k), (float) out[ch][(size_t) k]) << "block " << b;
    }
    instance->releaseResources();
}

// A host that stops processing resets the plug-in (the wrapper calls
// reset() when processing stops): after a tone, a reset and then silence,
// nothing of the tone may come out, only the filters' alternating offset
// against denormals, far below -120 dB.
TEST_F (Vst3Fixture, AResetLeavesNothingOfTheAudioBeforeIt)
{
    constexpr int block = 512;
    auto instance = load (44100.0, block);
    ASSERT_NE (instance, nullptr);
    startPlaying (*instance, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    float toneLoudest = 0.0f;
    // 40 blocks of a 0.5 amplitude 440 Hz tone fill the plug-in's internal state before the reset.
    for (int b = 0; b < 40; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < block; ++k)
                buffer.setSample (ch, k, 0.5f * std::sin (2.0f * 3.14159265f * 440.0f * (float) (b * block + k) / 44100.0f));
        instance->processBlock (buffer, midi);
        // getMagnitude (0, block) is the peak absolute sample across all channels of the block.
        toneLoudest = std::max (toneLoudest, buffer.getMagnitude (0, block));
    }
    // Confirms the tone came through; without it, a quiet result after the reset would prove
    // nothing.
    ASSERT_GT (toneLoudest, 0.3f);

    instance->reset();
    float afterLoudest = 0.0f;
    // 100 silent blocks, 51200 samples, give delayed parts of the tone time to appear if the reset
    // missed them.
    for (int b = 0; b < 100; ++b)
    {
        buffer.clear();
        instance->processBlock (buffer, midi);
        afterLoudest = std::max (afterLoudest, buffer.getMagnitude (0, block));
    }
    // 1e-6 is -120 dB, since 20 × log10 (1e-6) = -120.
    EXPECT_LT (afterLoudest, 1e-6f);
    instance->releaseResources();
}

TEST_F (Vst3Fixture, OpensItsSixHundredByFourHundredEditor)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 400);
    // Destroying the editor clears the processor's active editor, so the next call builds a new
    // one.
    editor.reset();

    // Closing and opening again gives the same window.
    editor.reset (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // A Rectangle built from two ints has its origin at (0, 0), so this also checks that the new
    // editor has not been moved.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (600, 400));
}

namespace
{
// Counts the host-side notices that the plug-in's state changed, and notes
// whether every one came on the host's message thread.
struct StateChangeListener : juce::AudioProcessorListener
{
    // Parameter changes are ignored; only non-parameter state changes are counted.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.nonParameterStateChanged)
            return;
        ++notices;
        // Once a notice arrives off the message thread the flag stays false;
        // existsAndIsCurrentThread is also false when no message manager exists.
        allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }
    int notices = 0;
    bool allOnMessageThread = true;
};

} // namespace

// A knob turned in the plug-in's own window, on screen in this host, marks
// the host's session unsaved through the VST3 dirty flag, on the host's
// thread; merely opening the window does not.
TEST_F (Vst3Fixture, TurningAKnobInTheEditorMarksTheHostsStateUnsaved)
{
    // The test is skipped when no display exists or the mouse tool is absent; command -v exits
    // with a nonzero status when it cannot find the program.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr || std::system ("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "needs a display and xdotool";
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    StateChangeListener listener;
    // The listener is added before the editor is created, so any notice raised by opening the
    // window is counted.
    instance->addListener (&listener);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // The editor is placed and shown as a top-level window, as a host would show it.
    editor->setTopLeftPosition (60, 60);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    editor->toFront (true);
    runMessagesFor (1000);
    // The count is checked only after the message loop has run, so a notice posted while opening
    // would already have been counted.
    EXPECT_EQ (listener.notices, 0) << "opening the window changed nothing";

    // The Blend knob's 60 x 60 square starts at (107, 54) in the window.
    const auto knob = editor->getScreenPosition() + juce::Point<int> (137, 84);
    // X button 4 is one step of the scroll wheel; two steps move the knob by more than a single
    // step would.
    const auto command = "xdotool mousemove " + std::to_string (knob.x) + " " + std::to_string (knob.y) + " click 4 click 4";
    ASSERT_EQ (std::system (command.c_str()), 0);
    // Stops waiting at the first notice, or after 5000 ms.
    runMessagesUntil ([&] { return listener.notices > 0; }, 5000);

    EXPECT_GT (listener.notices, 0) << "the host never heard that the plug-in's state changed";
    EXPECT_TRUE (listener.allOnMessageThread);
    // Blend is the first field and defaults to "0.500,", so any change in the first six characters
    // shows that the wheel moved Blend.
    EXPECT_NE (pluginBytes (*instance).substr (0, 6), "0.500,") << "the wheel did not turn Blend";
    // The listener is a local declared after the instance and is destroyed first, so it is removed
    // while both still exist.
    instance->removeListener (&listener);
    editor.reset();
}
