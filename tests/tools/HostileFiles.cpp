/*
 * Builds small media files byte by byte, each field in its format's byte order: little-endian for
 * WAV and RF64, big-endian for AIFF, FLAC and MIDI. Helpers in the unnamed namespace encode
 * integers, AIFF's extended sample rate and MIDI's variable-length numbers. The public builders
 * join these into whole files, taking stated lengths from the caller so that a claim can differ
 * from the bytes that follow.
 */
#include "HostileFiles.h"

#include <cmath>

namespace hostile
{
namespace
{
// Lowest byte first; bits above bytes * 8 are dropped, so 0x12345678 in 2 bytes gives 78 56.
std::string littleEndian (uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += (char) ((value >> (8 * i)) & 0xFF);
    return out;
}

// Highest byte first, with the same truncation as littleEndian.
std::string bigEndian (uint64_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += (char) ((value >> (8 * i)) & 0xFF);
    return out;
}

std::string wavFormatChunk (int formatTag, int channels, int bits)
{
    // Bits round up to whole bytes: 12 bits gives 2 bytes a sample, 20 bits gives 3. The byte rate
    // below assumes 44100 Hz.
    const int blockAlign = channels * ((bits + 7) / 8);
    return "fmt " + littleEndian (16, 4) + littleEndian ((uint64_t) formatTag, 2) + littleEndian ((uint64_t) channels, 2)
           + littleEndian (44100, 4) + littleEndian (44100u * (uint64_t) blockAlign, 4) + littleEndian ((uint64_t) blockAlign, 2)
           + littleEndian ((uint64_t) bits, 2);
}

// An 80-bit IEEE extended number, as AIFF states its sample rate.
std::string extended (double value)
{
    int exponent = 0;
    // frexp gives a mantissa in [0.5, 1); ldexp by 64 puts its top bit at bit 63, the format's
    // explicit integer bit. For 44100 the exponent is 16, so 16398 is stored.
    const double mantissa = std::frexp (value, &exponent);
    return bigEndian ((uint64_t) (16382 + exponent), 2) + bigEndian ((uint64_t) std::ldexp (mantissa, 64), 8);
}

std::string variableLength (uint32_t value)
{
    // Seven bits a byte, highest group first, with 0x80 on all but the last: 200 gives 0x81 0x48.
    std::string out (1, (char) (value & 0x7F));
    while ((value >>= 7) != 0)
        out.insert (out.begin(), (char) (0x80 | (value & 0x7F)));
    return out;
}
} // namespace

std::string chunk (const char* id, uint32_t claimedSize, const std::string& body)
{
    return std::string (id, 4) + littleEndian (claimedSize, 4) + body;
}

std::string wav (const WavShape& shape)
{
    const std::string body = "WAVE" + wavFormatChunk (shape.formatTag, shape.channels, shape.bits) + shape.chunksBeforeData
                             + "data" + littleEndian (shape.dataClaim, 4) + shape.data;
    // The RIFF size is the body's true size, so only the data chunk's claim can disagree with the
    // bytes.
    return "RIFF" + littleEndian (body.size(), 4) + body;
}

std::string rf64 (uint64_t claimedDataBytes, const std::string& data)
{
    // RIFF size, data size, then a sample count of half the bytes, as for 16-bit mono, and an
    // empty table.
    const std::string ds64 = littleEndian (claimedDataBytes + 100, 8) + littleEndian (claimedDataBytes, 8)
                             + littleEndian (claimedDataBytes / 2, 8) + littleEndian (0, 4);
    const std::string body = "WAVE" + chunk ("ds64", (uint32_t) ds64.size(), ds64) + wavFormatChunk (1, 1, 16)
                             + "data" + littleEndian (0xFFFFFFFF, 4) + data;
    return "RF64" + littleEndian (0xFFFFFFFF, 4) + body;
}

std::string aiff (int bits, bool compressed, const std::string& extraChunks, const std::string& data)
{
    // Zero bits gets 2 bytes a sample, which keeps the frame count from dividing by zero.
    const int bytesPerSample = bits > 0 ? (bits + 7) / 8 : 2;
    std::string common = bigEndian (1, 2) + bigEndian (data.size() / (size_t) bytesPerSample, 4)
                         + bigEndian ((uint64_t) bits, 2) + extended (44100.0);
    if (compressed)
        common += std::string ("NONE") + (char) 14 + "not compressed" + '\0';
    const std::string sound = bigEndian (0, 4) + bigEndian (0, 4) + data;
    const std::string form = std::string (compressed ? "AIFC" : "AIFF") + "COMM" + bigEndian (common.size(), 4) + common
                             + extraChunks + "SSND" + bigEndian (sound.size(), 4) + sound;
    return "FORM" + bigEndian (form.size(), 4) + form;
}

std::string flacStreamInfoOnly (uint64_t claimedSamples)
{
    // Block sizes, frame sizes unknown, then 20 bits of rate, 3 of channels
    // less one, 5 of depth less one and 36 of total samples; no MD5.
    const uint64_t packed = (44100ull << 44) | (15ull << 36) | (claimedSamples & 0xFFFFFFFFFull);
    const std::string info = bigEndian (4096, 2) + bigEndian (4096, 2) + std::string (6, '\0') + bigEndian (packed, 8)
                             + std::string (16, '\0');
    // 0x80 marks the last metadata block, of type 0; no audio frames follow.
    return "fLaC" + std::string (1, (char) 0x80) + bigEndian (info.size(), 3) + info;
}

std::string pcm16Square (int frames, int amplitude)
{
    std::string out;
    for (int k = 0; k < frames; ++k)
        out += littleEndian ((uint16_t) ((k / 50) % 2 == 0 ? amplitude : -amplitude), 2);
    return out;
}

std::string midiEvent (uint32_t deltaTicks, const std::string& bytes)
{
    return variableLength (deltaTicks) + bytes;
}

std::string tempoEvent (uint32_t deltaTicks, uint32_t microsecondsPerQuarter)
{
    return midiEvent (deltaTicks, std::string ("\xFF\x51\x03", 3) + bigEndian (microsecondsPerQuarter, 3));
}

std::string midiFile (const std::vector<std::string>& tracks)
{
    std::string out = "MThd" + bigEndian (6, 4) + bigEndian (1, 2) + bigEndian (tracks.size(), 2) + bigEndian (480, 2);
    for (const auto& events : tracks)
    {
        // Each track gets an end-of-track event, so callers pass only their own events.
        const std::string body = events + midiEvent (0, std::string ("\xFF\x2F\x00", 3));
        out += "MTrk" + bigEndian (body.size(), 4) + body;
    }
    return out;
}
} // namespace hostile
