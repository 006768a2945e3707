#include "Renderer.h"

#include "MidiFileEvents.h"
#include "ToolError.h"

void prepareLikeHost (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor.setBusesLayout (layout))
        throw ioError ("the plug-in refuses " + std::to_string (channels) + " channels");

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

namespace
{
void readBlock (juce::AudioFormatReader& input, juce::AudioBuffer<float>& block, juce::int64 position)
{
    block.clear();
    const auto available = juce::jlimit<juce::int64> (0, block.getNumSamples(), input.lengthInSamples - position);
    if (available > 0 && ! input.read (&block, 0, (int) available, position, true, true))
        throw ioError ("the input could not be read to its end");
}
} // namespace

void render (juce::AudioProcessor& processor, const RenderJob& job)
{
    const int channels = (int) job.input.numChannels;
    juce::AudioBuffer<float> storage (channels, job.blockSize);
    juce::MidiBuffer midi;
    BlockEvents midiBlocks (job.midiEvents);

    for (juce::int64 position = 0; position < job.outputFrames; position += job.blockSize)
    {
        const int frames = (int) juce::jmin<juce::int64> (job.blockSize, job.outputFrames - position);
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, frames);
        readBlock (job.input, block, position);
        midiBlocks.collect (position, frames, midi);

        processor.processBlock (block, midi);

        if (! job.output.writeFromAudioSampleBuffer (block, 0, frames))
            throw ioError ("the output could not be written (disk full?)");
        if (job.onProgress)
            job.onProgress ((double) (position + frames) / (double) job.outputFrames);
    }
}
