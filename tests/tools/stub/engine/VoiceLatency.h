#pragma once

// TEMPORARY stand-in until the engine states the voice's constant delay in
// src/engine/VoiceLatency.h (same declaration); tools/CMakeLists.txt uses it
// only while that header is missing. The value is the delay a click showed
// on the current voice at 44.1 kHz (258 samples), scaled to the rate.
inline int voiceLatency (double sampleRate)
{
    return (int) (sampleRate * 258.0 / 44100.0);
}
