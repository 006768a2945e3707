#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

#include "CountingAllocator.h"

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

// The engine prepares a voice on the audio thread after a Detune change,
// always at the rate it already has.
TEST (VoiceAllocation, NoneWhenPreparedAgainAtTheSameRate)
{
    const auto input = whiteNoise (20000);
    PitchVoice voice;
    prepareFixed (voice, 48000.0, -12, true);
    std::vector<double> output (input.size());
    voice.process (input.data(), output.data(), 10000);

    const int count = allocationsDuring ([&] {
        voice.prepare (48000.0);
        voice.process (input.data() + 10000, output.data() + 10000, 10000);
    });

    EXPECT_EQ (count, 0);
}

TEST (VoiceAllocation, TheCounterSeesAnAllocation)
{
    const int count = allocationsDuring ([] { std::vector<double> grown (100); (void) grown; });
    EXPECT_EQ (count, 1);
}
} // namespace
