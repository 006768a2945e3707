#include "Renderer.h"

#include "MidiFileEvents.h"
#include "VoiceMix.h"

#include <algorithm>

#include <vector>

namespace
{
// The frames of a block, read as long as the input has data; the rest of
// the block stays silent.
class BlockReader
{
public:
    BlockReader (SoundFileInput& input, int blockSize, juce::int64 tailFrames)
        : input (input), interleaved ((size_t) (input.channels() * blockSize)), tailFrames (tailFrames),
          channelPeaks ((size_t) input.channels(), 0.0f)
    {
    }

    // How many frames the block at `position` holds; 0 once the output is whole.
    int fill (juce::AudioBuffer<float>& storage, juce::int64 position)
    {
        storage.clear();
        const int blockSize = storage.getNumSamples();
        if (end < 0)
        {
            const auto got = input.read (interleaved.data(), blockSize);
            deinterleave (storage, (int) got);
            if (got < blockSize)
                end = position + got + tailFrames;
        }
        return end < 0 ? blockSize : (int) juce::jlimit<juce::int64> (0, blockSize, end - position);
    }

    // Per channel, the largest magnitude read so far.
    const std::vector<float>& peaks() const { return channelPeaks; }

    // The output's length as far as it is known, for the progress shown.
    juce::int64 expectedEnd() const { return end >= 0 ? end : juce::jmax (input.statedFrames(), input.framesRead()) + tailFrames; }

private:
    void deinterleave (juce::AudioBuffer<float>& storage, int frames)
    {
        const int channels = storage.getNumChannels();
        for (int ch = 0; ch < channels; ++ch)
        {
            float* samples = storage.getWritePointer (ch);
            for (int k = 0; k < frames; ++k)
                samples[k] = interleaved[(size_t) (k * channels + ch)];
            channelPeaks[(size_t) ch] = std::max (channelPeaks[(size_t) ch], storage.getMagnitude (ch, 0, frames));
        }
    }

    SoundFileInput& input;
    std::vector<float> interleaved;
    juce::int64 tailFrames;
    juce::int64 end = -1;
    std::vector<float> channelPeaks;
};

// The longest delay any voice drops in the aligned output: the input runs on for it.
int longestDelay (const std::vector<VoicePass>& voices)
{
    int longest = 0;
    for (const auto& voice : voices)
        longest = std::max (longest, voice.alignedMix != nullptr ? voice.alignedMix->delay() : 0);
    return longest;
}

// Runs one voice on its own copy of the block; returns how many of its
// leading frames come before the output's start.
int processVoice (const VoicePass& voice, juce::AudioBuffer<float>& block, juce::int64 position, juce::MidiBuffer& midi)
{
    const int frames = block.getNumSamples();
    if (voice.changes != nullptr)
        voice.changes->applyBefore (position, frames, voice.alignedMix);
    if (voice.alignedMix != nullptr)
        voice.alignedMix->keepDry (block);
    if (voice.pitchTraces != nullptr)
        voice.pitchTraces->keepInput (block.getReadPointer (0), frames);

    voice.processor.processBlock (block, midi);

    if (voice.pitchTraces != nullptr)
        voice.pitchTraces->readBlock (block.getReadPointer (0), frames);
    return voice.alignedMix != nullptr ? voice.alignedMix->mixInto (block, position) : 0;
}
} // namespace

RenderResult render (const RenderJob& job)
{
    const int channels = job.input.channels();
    juce::AudioBuffer<float> storage (channels, job.blockSize), voiceBlock (channels, job.blockSize);
    BlockReader reader (job.input, job.blockSize, job.tailFrames + longestDelay (job.voices));
    juce::MidiBuffer midi, voiceMidi;
    BlockEvents midiBlocks (job.midiEvents);
    VoiceMix mix ((int) job.voices.size(), channels);

    juce::int64 position = 0;
    for (int frames; (frames = reader.fill (storage, position)) > 0; position += frames)
    {
        midiBlocks.collect (position, frames, midi);
        for (size_t v = 0; v < job.voices.size(); ++v)
        {
            juce::AudioBuffer<float> block (voiceBlock.getArrayOfWritePointers(), channels, frames);
            for (int ch = 0; ch < channels; ++ch)
                block.copyFrom (ch, 0, storage, ch, 0, frames);
            voiceMidi = midi;
            mix.add ((int) v, block, processVoice (job.voices[v], block, position, voiceMidi));
        }
        const auto& mixed = mix.takeReady();
        job.output.write (mixed.data(), (int64_t) mixed.size() / channels);
        if (job.onProgress)
            job.onProgress ((double) (position + frames) / (double) juce::jmax<juce::int64> (1, reader.expectedEnd()));
    }
    return { position, mix.peak(), reader.peaks() };
}
