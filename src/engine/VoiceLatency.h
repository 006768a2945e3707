#pragma once

#include "VoiceLengths.h"

// How many samples a voice's output lags its input once it has aligned, at
// any ratio the parameters reach and for any host block size; 0 at rates at
// which the voice does not run (it passes its input through there).
//
// Why this much: a hop runs as soon as hopThreshold samples wait, so the hop
// whose output starts with the input sample at time t runs when the sample at
// t + hopThreshold - 1 arrives, in the block that holds that sample, before
// the block is answered. An output that lags by at least hopThreshold - 1 is
// therefore always queued when it is due, for blocks of one sample as for
// long ones. The threshold is longest at the lowest ratio, maxLag + the
// longest hop, so the latency is maxLag + int(segmentLength / lowestRatio())
// - 1: the largest delay to which zero-filled shortfalls alone would let a
// voice settle (one-sample blocks at the lowest ratio), and no less than that
// can rule them out.
//
// The band-limit filter's own delay is not included. At ratio 1 (cutoff 0.49
// of the sample rate) its response to a click peaks on the click's own sample
// and its group delay at low frequencies is under one sample, so a click at
// input time t comes out loudest at t + voiceLatency; at the lowest cutoffs
// (about 0.21) the peak comes four samples later.
int voiceLatency (double sampleRate);
// The same for a voice's lengths and the lowest ratio it holds to.
int voiceLatency (const VoiceLengths& lengths, double lowestRatio);
