#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

#include "CountingAllocator.h"

#include <functional>
#include <ostream>
#include <string>

using namespace voicetest;
using countingallocator::allocationsDuring;

namespace
{
// Every path of a hop: detector runs changing the ratio, transient marks,
// blocks shorter than a hop, and a block longer than the input capacity.
TEST (VoiceAllocation, NoneOnTheAudioPathAfterPrepare)
{
    const auto input = harmonicPhrase ({ 220.0, 261.63, 329.63, 110.0 }, 44100.0, 11025);
    PitchVoice voice;
    prepareHarmony (voice, 44100.0);
    std::vector<double> output (input.size());

    const int count = allocationsDuring ([&] {
        voice.process (input.data(), output.data(), 64);
        voice.process (input.data() + 64, output.data() + 64, 0);
        voice.process (input.data() + 64, output.data() + 64, 512);
        voice.process (input.data() + 576, output.data() + 576, static_cast<int> (input.size()) - 576);
    });

    EXPECT_EQ (count, 0);
}

// What a restart may draw on: the voice's settings, and another voice
// sounding on a second channel, with that channel's history.
struct RestartScene
{
    VoiceSettings settings;
    PitchVoice other;
    std::vector<double> otherHistory;
};

struct RestartCase
{
    std::string name;
    std::function<void (PitchVoice&, const RestartScene&)> restart;
};

void PrintTo (const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceAllocationOnRestart : public testing::TestWithParam<RestartCase> {};

// The engine retunes and resets voices on the audio thread, and lets one
// take over another there; preparing again at the rate a voice already has
// reuses every buffer too.
TEST_P (VoiceAllocationOnRestart, NoneForTheRestartNorTheBlocksAfterIt)
{
    const auto& c = GetParam();
    RestartScene scene;
    scene.settings = fixedSettings (-12, true);
    prepareHarmony (scene.other, 48000.0);
    runInBlocks (scene.other, harmonicPhrase ({ 220.0, 330.0 }, 48000.0, 4000), 256);
    scene.otherHistory = whiteNoise (20000, 3);

    const auto input = whiteNoise (20000);
    PitchVoice voice;
    prepareWith (voice, 48000.0, scene.settings);
    std::vector<double> output (input.size());
    voice.process (input.data(), output.data(), 10000);

    const int count = allocationsDuring ([&] {
        c.restart (voice, scene);
        voice.process (input.data() + 10000, output.data() + 10000, 10000);
    });

    EXPECT_EQ (count, 0);
}

INSTANTIATE_TEST_SUITE_P (
    Restarts, VoiceAllocationOnRestart,
    testing::Values (
        RestartCase { "PrepareAgain", [] (PitchVoice& v, const RestartScene&) { v.prepare (48000.0, lowestRatio()); } },
        RestartCase { "FromSilence", [] (PitchVoice& v, const RestartScene& s) { v.retune (s.settings, Retuning::FromSilence); } },
        RestartCase { "Restart", [] (PitchVoice& v, const RestartScene& s) { v.retune (s.settings, Retuning::Restart); } },
        RestartCase { "Seamless", [] (PitchVoice& v, const RestartScene&) { v.retune (fixedSettings (4, true), Retuning::Seamless); } },
        RestartCase { "KeyboardOnly", [] (PitchVoice& v, const RestartScene& s) { v.retune (s.settings, Retuning::None); } },
        RestartCase { "Reset", [] (PitchVoice& v, const RestartScene&) { v.reset(); } },
        RestartCase { "TakeOver", [] (PitchVoice& v, const RestartScene& s) {
                         v.takeOver (s.other, s.otherHistory.data() + s.otherHistory.size());
                     } }),
    [] (const auto& info) { return info.param.name; });

TEST (VoiceAllocation, TheCounterSeesAnAllocation)
{
    const int count = allocationsDuring ([] { std::vector<double> grown (100); (void) grown; });
    EXPECT_EQ (count, 1);
}
} // namespace
