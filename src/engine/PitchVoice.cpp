#include "PitchVoice.h"

#include "HopWorkAhead.h"
#include "ThreadRole.h"
#include "VoiceLatency.h"

#include <algorithm>

void PitchVoice::prepare (double newSampleRate, double newLowestRatio)
{
    QUINTALOOM_NOT_ON_AUDIO_THREAD();
    sampleRate = newSampleRate;
    lowestRatio = newLowestRatio;
    running = voiceRunsAt (sampleRate);
    if (! running)
    {
        // Lengths and buffers empty, so nothing can index them.
        lengths = {};
        latency_ = 0;
        pendingAlignment = false;
        plan.configure (lengths, lowestRatio);
        streams.release();
        transients.release();
        detection.release();
        reader.release();
        sourceMap.prepare (0);
        return;
    }
    lengths = voiceLengthsAt (sampleRate);
    latency_ = voiceLatency (lengths, lowestRatio);
    // A call's samples came from hops that ran during it or up to the
    // latency before it, each at least a crossfade long.
    sourceMap.prepare ((latency_ + mappedCallLength()) / lengths.crossfade + 2);
    startFromSilence();
}

// Sizes as prepare left them, so nothing allocates here.
void PitchVoice::startFromSilence()
{
    detectionCounter = 0;
    lastNote = 0;
    streams.allocate (lengths, latency_);
    transients.prepare (sampleRate, streams.capacity());
    plan.configure (lengths, lowestRatio);
    reader.prepare (sampleRate, lengths);
    restartStreams();
    splices.restart();
    detection.prepare (sampleRate, lengths);
    sourceMap.clear();
}

// The input and output streams start again at the settings' ratio; the
// detector's and the transient marker's states carry on.
void PitchVoice::restartStreams()
{
    if (! running)
        return;
    setRatioFor (0);
    reader.restart (plan.ratio());
    pendingAlignment = true;
    streams.empty();
    transients.rescan();
}

void PitchVoice::setRatioFor (int note)
{
    plan.setRatio (settings.rule.ratioFor (note));
}

void PitchVoice::reset()
{
    if (! running)
        return;
    const bool mode = transients.on();
    startFromSilence();
    transients.restart (mode);
}

// The fractional setting first: restarting plans the hop with it.
void PitchVoice::retune (const VoiceSettings& newSettings, Retuning how)
{
    settings = newSettings;
    plan.setFractional (settings.fractionalHops);
    if (running)
    {
        switch (how)
        {
            case Retuning::FromSilence:
                startFromSilence();
                break;
            case Retuning::Restart:
                restartStreams();
                break;
            case Retuning::Seamless:
                // Takes the ratio for the last note at the next hop, as a
                // detection would; a new band limit fades in over that hop.
                setRatioFor (lastNote);
                reader.fadeTo (plan.ratio());
                break;
            case Retuning::None:
                break;
        }
    }
    transients.setMode (settings.transientMode, streams.input(), streams.inputFill());
}

void PitchVoice::takeOver (const PitchVoice& other, const double* latest)
{
    *this = other;
    streams.replaceHistory (latest);
    transients.replaceHistory (latest, streams.inputFill(), streams.shiftedSamples());
}

int PitchVoice::historyLength() const
{
    return std::max (streams.analysisCapacity(), streams.capacity());
}

void PitchVoice::useVectorUnit (VectorUnit unit)
{
    const SquaredDifferenceSums sums = squaredDifferenceSumsFor (unit);
    detection.useSums (sums);
    splices.useSums (sums);
}

void PitchVoice::process (const double* input, double* output, int numSamples)
{
    QUINTALOOM_NOT_ON_MESSAGE_THREAD();
    if (! running)
    {
        std::copy (input, input + numSamples, output);
        return;
    }

    // At least one pass, so that a call without samples still aligns.
    int done = 0;
    int hops = 0;
    workAtHops = 0;
    do
    {
        const int room = pendingAlignment ? alignmentChunkLimit() : streams.capacity() - streams.inputFill();
        const int chunk = std::min (numSamples - done, room);
        const int drop = pendingAlignment ? align (chunk) : 0;

        appendInput (input + done, chunk);
        for (; streams.inputFill() >= plan.hopThreshold(); ++hops)
            runHop (drop);
        streams.readOutput (output + done, chunk);

        done += chunk;
    } while (done < numSamples);

    workAhead (numSamples, hops);
}

// Pretends that enough input preceded the chunk for exactly one hop to end
// with it; returns how much of that hop's output to discard, its part that
// lies furthest back. Silence grows by whatever the hop discards.
int PitchVoice::align (int chunk)
{
    streams.align (chunk, plan.hopThreshold(), lengths.analysisWindow, latency_);
    detectionCounter = 0;
    pendingAlignment = false;
    splices.dropFraction();
    return std::max (0, plan.outputHop() - chunk);
}

// The aligning chunk must leave enough of the pre-filled silence for the
// first hop's whole search: its continuation and its first candidate then
// compare silence with silence, the splice lands one sample on, and the
// output lags by exactly the latency. A longer chunk would let the search
// land anywhere in its input and shorten the delay by as much, so the rest
// of a long first block is taken as ordinary chunks.
int PitchVoice::alignmentChunkLimit() const
{
    return std::max (1, plan.hopThreshold() - std::max (lengths.segment, plan.outputHop() + 1));
}

void PitchVoice::appendInput (const double* input, int chunk)
{
    transients.append (input, streams.inputFill(), chunk);
    streams.append (input, chunk);
    transients.mark (streams.inputFill(), streams.shiftedSamples());
}

void PitchVoice::runHop (int drop)
{
    // The input count at which the hop fell due, whatever the calls' lengths.
    const int64_t dueAt = streams.received() - streams.inputFill() + plan.hopThreshold();
    // The detector may change the hop's length; the rest of the hop uses the new one.
    detectionCounter += plan.outputHop();
    if (detectionCounter >= lengths.detectionInterval)
    {
        detectionCounter -= lengths.detectionInterval;
        lastNote = detection.detectForHop (analysisView(), workAtHops);
        if (settings.rule.followsNote())
            setRatioFor (lastNote);
    }
    const int hop = plan.outputHop();
    streams.consumeAnalysis (hop);

    // The segment runs from the old splice point into the new one.
    const SplicePoint from { splices.offset(), splices.fraction() };
    const SplicePoint to = chooseSplice();
    reader.cut (streams.input(), from, to, hop);
    recordSource (from, to, dueAt);

    const int fillBefore = streams.inputFill();
    streams.consumeInput (hop);
    transients.consume (fillBefore, hop);

    reader.resample (streams.queueEnd(), hop, plan.readPhase(), plan.readStep());
    streams.commitQueued (hop);
    if (plan.fractional())
        plan.advance();

    // A detection in the aligning hop can shorten the hop below the
    // planned drop; never more than is queued is discarded.
    streams.dropQueued (drop);
}

// An onset, where the transient fix marked one in reach, or else the
// waveform's best match.
SplicePoint PitchVoice::chooseSplice()
{
    const SpliceInput in = spliceInput();
    std::optional<int32_t> onset;
    if (transients.on())
        onset = transients.spliceOffset ({ plan.ratio(), plan.outputHop(), lengths.crossfade, lengths.maxLag, streams.shiftedSamples() });
    splices.land (in, onset ? *onset : splices.findForHop (in, workAtHops), onset.has_value());
    return { splices.offset(), splices.fraction() };
}

// Segment position p reads input buffer index from + p - 1 up to the
// crossfade, and the run that ends before `to` after it; the band limit
// delays what it reads by its own delay.
void PitchVoice::recordSource (SplicePoint from, SplicePoint to, int64_t dueAt)
{
    const double bufferStart = static_cast<double> (streams.received() - streams.inputFill()) - reader.delay();
    SourceMap::Hop hop;
    hop.outputStart = streams.returned() + streams.silenceDue() + streams.outputFill();
    hop.count = plan.outputHop();
    hop.readStart = bufferStart + from.offset + from.fraction - 1.0;
    hop.readPhase = plan.readPhase();
    hop.step = plan.readStep();
    hop.crossfadeStart = 1 + lengths.lead;
    hop.crossfade = lengths.crossfade;
    hop.target = bufferStart + (plan.outputHop() - lengths.crossfade) + to.offset + to.fraction;
    hop.ratio = plan.ratio();
    hop.voiced = detection.voiced();
    hop.detectedHz = detection.frequency();
    hop.dueAt = dueAt;
    sourceMap.add (hop);
}

SpliceInput PitchVoice::spliceInput() const
{
    return { streams.input(), streams.inputFill(), streams.shiftedSamples(), streams.epoch(), lengths.lead,
             lengths.crossfade, lengths.maxLag, plan.outputHop(), plan.fractional() };
}

// Work for the coming hops, spread over the calls before them; none while
// the voice waits to align.
void PitchVoice::workAhead (int chunk, int hopsRun)
{
    if (pendingAlignment || chunk <= 0)
        return;
    const WorkAheadSituation now { chunk,
                                   hopsRun,
                                   workAtHops,
                                   detectionCounter,
                                   lengths.detectionInterval,
                                   plan.outputHop(),
                                   plan.hopThreshold() - streams.inputFill(),
                                   lengths.integration };
    ::workAhead (now, analysisView(), spliceInput(), detection, splices);
}

AnalysisView PitchVoice::analysisView() const
{
    return { streams.analysis(), streams.analysisFill(), streams.shiftedSamples(), streams.epoch() };
}
