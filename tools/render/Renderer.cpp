#include "Renderer.h"

#include "MidiFileEvents.h"

#include <vector>

namespace
{
// The frames of a block, read as long as the input has data; the rest of
// the block stays silent.
class BlockReader
{
public:
    BlockReader (SoundFileInput& input, int blockSize, juce::int64 tailFrames)
        : input (input), interleaved ((size_t) (input.channels() * blockSize)), tailFrames (tailFrames)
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

    // The output's length as far as it is known, for the progress shown.
    juce::int64 expectedEnd() const { return end >= 0 ? end : juce::jmax (input.statedFrames(), input.framesRead()) + tailFrames; }

private:
    void deinterleave (juce::AudioBuffer<float>& storage, int frames) const
    {
        const int channels = storage.getNumChannels();
        for (int ch = 0; ch < channels; ++ch)
        {
            float* samples = storage.getWritePointer (ch);
            for (int k = 0; k < frames; ++k)
                samples[k] = interleaved[(size_t) (k * channels + ch)];
        }
    }

    SoundFileInput& input;
    std::vector<float> interleaved;
    juce::int64 tailFrames;
    juce::int64 end = -1;
};

// Frames from `from` on, interleaved.
void interleave (const juce::AudioBuffer<float>& block, int from, std::vector<float>& interleaved)
{
    const int channels = block.getNumChannels();
    for (int ch = 0; ch < channels; ++ch)
    {
        const float* samples = block.getReadPointer (ch);
        for (int k = from; k < block.getNumSamples(); ++k)
            interleaved[(size_t) ((k - from) * channels + ch)] = samples[k];
    }
}
} // namespace

juce::int64 render (juce::AudioProcessor& processor, const RenderJob& job)
{
    const int channels = job.input.channels();
    juce::AudioBuffer<float> storage (channels, job.blockSize);
    std::vector<float> interleaved ((size_t) (channels * job.blockSize));
    const int delay = job.alignedMix != nullptr ? job.alignedMix->delay() : 0;
    BlockReader reader (job.input, job.blockSize, job.tailFrames + delay);
    juce::MidiBuffer midi;
    BlockEvents midiBlocks (job.midiEvents);

    juce::int64 position = 0;
    for (int frames; (frames = reader.fill (storage, position)) > 0; position += frames)
    {
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, frames);
        midiBlocks.collect (position, frames, midi);
        if (job.changes != nullptr)
            job.changes->applyBefore (position, frames, job.alignedMix);
        if (job.alignedMix != nullptr)
            job.alignedMix->keepDry (block);
        if (job.pitchTraces != nullptr)
            job.pitchTraces->keepInput (block.getReadPointer (0), frames);

        processor.processBlock (block, midi);

        if (job.pitchTraces != nullptr)
            job.pitchTraces->readBlock (block.getReadPointer (0), frames);

        const int dropped = job.alignedMix != nullptr ? job.alignedMix->mixInto (block, position) : 0;
        interleave (block, dropped, interleaved);
        job.output.write (interleaved.data(), frames - dropped);
        if (job.onProgress)
            job.onProgress ((double) (position + frames) / (double) juce::jmax<juce::int64> (1, reader.expectedEnd()));
    }
    return position;
}
