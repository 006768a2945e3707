#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small files that lie about themselves, written byte by byte: headers that
// claim more data than follows, chunks that claim huge lengths, depths and
// channel counts no reader should take on trust.
namespace hostile
{
struct WavShape
{
    int formatTag = 1; // PCM
    int channels = 1;
    int bits = 16;
    uint32_t dataClaim = 0; // the data chunk's stated length
    std::string data;
    std::string chunksBeforeData; // whole chunks, header included
};

std::string wav (const WavShape& shape);
std::string chunk (const char* id, uint32_t claimedSize, const std::string& body);
std::string rf64 (uint64_t claimedDataBytes, const std::string& data);
std::string aiff (int bits, bool compressed, const std::string& extraChunks, const std::string& data);
std::string flacStreamInfoOnly (uint64_t claimedSamples);

// 16-bit samples, little-endian, a slow square wave of the given amplitude.
std::string pcm16Square (int frames, int amplitude);

// A standard MIDI file, 480 ticks per quarter note, of the given tracks
// (each a run of delta-timed events, without the end-of-track event).
std::string midiFile (const std::vector<std::string>& tracks);
std::string midiEvent (uint32_t deltaTicks, const std::string& bytes);
std::string tempoEvent (uint32_t deltaTicks, uint32_t microsecondsPerQuarter);
} // namespace hostile
