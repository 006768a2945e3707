#pragma once

#include <cstddef>
#include <vector>

// The pitch of a monophonic tone, measured apart from the plug-in's own
// detector: a difference function over 1024-sample windows from 70 to
// 1200 Hz, normalised by its running mean, refined by a parabola.

// 0 where no period is clear (silence, noise).
double windowFrequency (const std::vector<float>& samples, size_t start, double sampleRate);

// The median of the clear windows every 256 samples in [begin, end); 0 if none.
double medianFrequency (const std::vector<float>& samples, size_t begin, size_t end, double sampleRate);

double midiNoteOf (double frequency);

// How strongly a tone at `frequency` sounds in [begin, end): the mean
// magnitude at that frequency over Hann windows of 8192 samples (main lobe
// about ±11 Hz at 44.1 kHz, wide enough for a sung vibrato, narrow enough to
// tell notes a few semitones apart in the middle register). For the notes of
// a chord, where the pitch of the whole is no one note's.
double toneLevel (const std::vector<float>& samples, size_t begin, size_t end, double frequency, double sampleRate);
