#pragma once

#include "../filters/LatticeFilter.h"
#include "../filters/LinearPrediction.h"
#include "ChannelHistory.h"
#include "LevelMatch.h"
#include "PeakGuard.h"
#include "SourceMap.h"

#include <cstdint>
#include <vector>

// Puts the formants of one channel back where the input had them, after a
// PitchVoice moved them with the pitch. The voice's output is whitened with
// its own envelope, which the voice moved, and coloured with the envelope the
// input had a voice latency earlier, where the output came from; so no
// latency is added. Where that input was neither periodic nor tonal (breath,
// consonants, noise) the output is the input itself, a voice latency late,
// instead of a spliced copy that would buzz. Fades in and out on request; nothing
// allocates after prepare.
class FormantKeeper
{
public:
    // Allocates. `latency` is the voice's.
    void prepare (double sampleRate, int latency);
    // Starts fading toward the kept formants or back to the voice's output.
    void setKept (bool kept);
    // Whether process changes anything.
    bool active() const { return kept || weight > 0.0; }
    // `input` is the channel's input, `wet` the voice's output for the same
    // samples, changed in place. The voice's source map says what it was
    // tuned to at each input sample, and `firstInput` how many samples the
    // voice had been given before this call's first: taken from there rather
    // than once per call, the pitch and ratio are the same however the
    // calls cut the input.
    void process (const double* input, double* wet, int count, const SourceMap& sources, int64_t firstInput);
    // Forgets both signals: until new frames are analysed the voice's output
    // passes unchanged.
    void clear();
    // For a voice that took over another's streams with this channel's
    // history: takes over the other keeper, prepared at the same rate,
    // without allocating, with this channel's input in place of the other's.
    // `latest` points one past the newest sample of a history at least
    // inputSpan() long.
    void takeOver (const FormantKeeper& other, const double* latest);
    int inputSpan() const;

    int order = 0;
    int blockLength = 0;
    int frameHop = 0;
    int frameLength = 0;

private:
    // Frame j - 1 gliding to frame j, a share t of the way.
    struct Between
    {
        int64_t frame;
        double t;
    };

    void startColouring (double warm);
    double keep (double whitenedWet, double dry, double voice, bool settling);
    double warmth() const;
    int64_t warmFrom() const;
    bool warmSettling() const;
    bool intervalSettling() const;
    void steer();
    void glide (const double* from, const double* to, double t, double* reflection) const;
    Between between (int64_t source) const;
    double voicingAt (int64_t source) const;
    SourceMap::Tuning tuningAt (int64_t keeperTime) const;
    double smoothingAt (int64_t frameEnd) const;
    void analyseInput (int64_t frame);
    void analyseOutput (int64_t frame);
    double voicing (const double* frame, double detectedHz) const;
    double tonality (const double* reflection) const;
    const double* storedFrame (int64_t frame) const;
    bool quietFrame (int64_t frame) const;
    const double* sourceEnvelope (int64_t frame) const;
    double sourceVoicing (int64_t frame) const;
    int64_t firstFullFrame() const;

    LinearPrediction prediction;
    LatticeFilter whitening;
    LatticeFilter colouring;
    ChannelHistory inputHistory;
    ChannelHistory outputHistory;
    std::vector<double> inputDelay;
    std::vector<double> correlation;
    // The block's voice output, whitened.
    std::vector<double> whitened;
    // The block's envelopes as reflection coefficients: the voice output's,
    // and the one it is coloured with.
    std::vector<double> moved;
    std::vector<double> unmoved;

    // The input's frames until the output reaches them: per frame its
    // voicing, then its coefficients.
    std::vector<double> frames;
    int frameSlots = 0;
    // Per frame slot: whether that input frame was silent.
    std::vector<char> quietFrames;
    int64_t analysed = 0;
    // The output's last two frames, the older first: the envelope glides
    // from one to the other over the frameHop samples after the newer's
    // analysis.
    std::vector<double> outputFrames;

    double sampleRate = 0.0;
    int64_t time = 0;
    int latency = 0;
    // The voicing at the block's first sample, and its change per sample.
    double voicingNow = 1.0;
    double voicingStep = 0.0;
    // How far the colouring has warmed up at the block's start, and whether
    // the level follower is still settling there.
    double blockWarmth = 0.0;
    bool blockSettling = false;

    bool kept = false;
    // The voice's map for the call under way, and the voice's input count
    // at the keeper's time 0.
    const SourceMap* sources = nullptr;
    int64_t inputOffset = 0;
    // The voice's ratio at the last block, and when it last changed.
    double lastRatio = 1.0;
    int64_t ratioChangedAt = -1000000000;
    // Whether the colouring filter has started since the last clear().
    bool colouringRuns = false;
    bool running = false;
    double weight = 0.0;
    LevelMatch level;
    PeakGuard guard;
    double fadeStep = 1.0;
};
