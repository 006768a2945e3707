/*
 * Reads WAV files of 16, 24 or 32-bit PCM or 32-bit float into one float vector per channel, and
 * writes 32-bit float WAV. readWav loads the whole file and walks its chunks up to the first data
 * chunk, decoding with the format chunk seen before it. The headers are built as byte strings in
 * little-endian order; longFloatWavHeader switches to RF64 when the sizes pass 32 bits, and takes
 * the same length either way.
 */
#include "FloatWav.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr uint16_t pcmFormat = 1;
constexpr uint16_t floatFormat = 3;
constexpr uint16_t extensibleFormat = 0xFFFE;

uint32_t littleEndian (const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    // bytes[count - 1] is the most significant, so {0x10, 0x27} with count 2 reads as 0x2710,
    // 10000.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

struct Format
{
    uint16_t tag = 0;
    int channels = 0;
    double sampleRate = 0.0;
    int bits = 0;
};

std::optional<Format> parseFormat (const unsigned char* chunk, uint32_t size)
{
    // The 16 bytes hold tag, channels, rate, byte rate, block align and bits; byte rate and block
    // align are not used.
    if (size < 16)
        return std::nullopt;
    Format format;
    format.tag = (uint16_t) littleEndian (chunk, 2);
    format.channels = (int) littleEndian (chunk + 2, 2);
    format.sampleRate = littleEndian (chunk + 4, 4);
    format.bits = (int) littleEndian (chunk + 14, 2);
    // For the extensible tag the real format is the first two bytes of the subformat at offset 24;
    // a chunk too short to hold it keeps 0xFFFE and is refused.
    if (format.tag == extensibleFormat && size >= 26)
        format.tag = (uint16_t) littleEndian (chunk + 24, 2);
    // 8-bit PCM and 64-bit float are refused.
    const bool pcm = format.tag == pcmFormat && (format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.tag == floatFormat && format.bits == 32;
    if ((! pcm && ! floats) || format.channels < 1 || format.sampleRate <= 0.0)
        return std::nullopt;
    return format;
}

float decodeSample (const unsigned char* bytes, const Format& format)
{
    if (format.tag == floatFormat)
    {
        const uint32_t word = littleEndian (bytes, 4);
        float value;
        std::memcpy (&value, &word, 4);
        return value;
    }
    const int bytesPerSample = format.bits / 8;
    // Shifting the sample to the top of the word puts its sign in bit 31, so the int32_t cast
    // sign-extends it: 24-bit 0x800000 becomes 0x80000000, divided by 2^31 gives -1.0, and
    // 0x7FFFFF gives just under 1.
    const uint32_t raw = littleEndian (bytes, bytesPerSample) << (32 - format.bits);
    return (float) ((double) (int32_t) raw / 2147483648.0);
}

WavAudio decodeData (const unsigned char* data, uint32_t size, const Format& format)
{
    WavAudio audio;
    audio.sampleRate = format.sampleRate;
    audio.bits = format.bits;
    audio.floatingPoint = format.tag == floatFormat;
    const size_t frameBytes = (size_t) format.channels * (size_t) (format.bits / 8);
    // Integer division drops a partial frame at the end of the data.
    const size_t frames = size / frameBytes;
    audio.channels.assign ((size_t) format.channels, std::vector<float> (frames));
    for (size_t frame = 0; frame < frames; ++frame)
        for (int ch = 0; ch < format.channels; ++ch)
            audio.channels[(size_t) ch][frame] = decodeSample (data + frame * frameBytes + (size_t) ch * (size_t) (format.bits / 8), format);
    return audio;
}

void putLittleEndian (std::string& out, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out += (char) ((value >> (8 * i)) & 0xFF);
}
} // namespace

std::optional<WavAudio> readWav (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    const auto* base = reinterpret_cast<const unsigned char*> (bytes.data());
    if (bytes.size() < 12 || bytes.compare (0, 4, "RIFF") != 0 || bytes.compare (8, 4, "WAVE") != 0)
        return std::nullopt;

    std::optional<Format> format;
    // position + 8 <= size ensures a whole chunk header can be read; a file that fails to open
    // reads as empty and is refused above.
    for (size_t position = 12; position + 8 <= bytes.size();)
    {
        const uint32_t size = littleEndian (base + position + 4, 4);
        const size_t body = position + 8;
        // Written as a subtraction, which cannot wrap since body is at most bytes.size(), so a
        // chunk claiming more than remains is refused.
        if (size > bytes.size() - body)
            return std::nullopt;
        if (bytes.compare (position, 4, "fmt ") == 0)
            format = parseFormat (base + body, size);
        if (bytes.compare (position, 4, "data") == 0)
            return format ? std::optional<WavAudio> (decodeData (base + body, size, *format)) : std::nullopt;
        // Chunks of odd size are followed by one pad byte.
        position = body + size + (size & 1);
    }
    return std::nullopt;
}

namespace
{
// The format chunk, with the extension size that non-PCM formats must carry.
std::string floatFormatChunk (int channels, double sampleRate)
{
    std::string out = "fmt ";
    // 18 is the 16-byte base plus the 2-byte extension size.
    putLittleEndian (out, 18, 4);
    putLittleEndian (out, floatFormat, 2);
    putLittleEndian (out, (uint32_t) channels, 2);
    putLittleEndian (out, (uint32_t) sampleRate, 4);
    // Byte rate is rate × channels × 4: 48000 Hz stereo gives 384000, and block align is 8.
    putLittleEndian (out, (uint32_t) sampleRate * (uint32_t) channels * 4, 4);
    putLittleEndian (out, (uint32_t) channels * 4, 2);
    putLittleEndian (out, 32, 2);
    putLittleEndian (out, 0, 2); // no extension, as non-PCM formats must say
    return out;
}

void putLittleEndian64 (std::string& out, uint64_t value)
{
    putLittleEndian (out, (uint32_t) value, 4);
    putLittleEndian (out, (uint32_t) (value >> 32), 4);
}

constexpr uint64_t largestChunkSize = 0xFFFFFFFFu;
// Three 64-bit sizes plus a 32-bit table entry count: 8 + 8 + 8 + 4.
constexpr uint32_t ds64Size = 28; // RIFF size, data size, sample count, an empty table
} // namespace

std::string floatWavHeader (int channels, double sampleRate, uint64_t frames)
{
    // "WAVE" (4), the format chunk with its header (26) and the data chunk header (8): everything
    // after the RIFF size field but the samples.
    constexpr uint64_t headerBytesAfterSize = 38;
    const uint64_t dataBytes = frames * (uint64_t) channels * 4;
    // Sizes that do not fit a 32-bit RIFF field give an empty header, which writeFloatWav reports
    // as failure.
    if (dataBytes + headerBytesAfterSize > largestChunkSize)
        return {};
    std::string out = "RIFF";
    putLittleEndian (out, (uint32_t) (headerBytesAfterSize + dataBytes), 4);
    out += "WAVE" + floatFormatChunk (channels, sampleRate) + "data";
    putLittleEndian (out, (uint32_t) dataBytes, 4);
    return out;
}

std::string longFloatWavHeader (int channels, double sampleRate, uint64_t frames)
{
    const std::string format = floatFormatChunk (channels, sampleRate);
    const uint64_t dataBytes = frames * (uint64_t) channels * 4;
    // The counts after the RIFF size field: "WAVE", the ds64 or JUNK chunk (8 + 28), the format
    // chunk, the data header and the samples, 74 bytes plus data.
    const uint64_t riffBytes = 4 + 8 + ds64Size + format.size() + 8 + dataBytes;
    const bool rf64 = riffBytes > largestChunkSize;

    std::string out = rf64 ? "RF64" : "RIFF";
    // An RF64 file carries 0xFFFFFFFF in its 32-bit size fields; the real sizes go in ds64.
    putLittleEndian (out, rf64 ? (uint32_t) largestChunkSize : (uint32_t) riffBytes, 4);
    // When the sizes fit, a JUNK chunk of the same size stands in for ds64, so the header is 82
    // bytes in both forms.
    out += rf64 ? "WAVEds64" : "WAVEJUNK";
    putLittleEndian (out, ds64Size, 4);
    if (rf64)
    {
        putLittleEndian64 (out, riffBytes);
        putLittleEndian64 (out, dataBytes);
        putLittleEndian64 (out, frames);
        // The table holds no entries.
        putLittleEndian (out, 0, 4);
    }
    else
        out += std::string (ds64Size, '\0');
    out += format + "data";
    putLittleEndian (out, rf64 ? (uint32_t) largestChunkSize : (uint32_t) dataBytes, 4);
    return out;
}

bool writeFloatWav (const std::string& path, const WavAudio& audio)
{
    // Uses the plain RIFF header, so audio past the 32-bit limit fails here rather than being
    // written as RF64.
    std::string out = floatWavHeader ((int) audio.channels.size(), audio.sampleRate, audio.frames());
    if (out.empty())
        return false;
    for (size_t frame = 0; frame < audio.frames(); ++frame)
        for (const auto& channel : audio.channels)
        {
            uint32_t word;
            // Copying the float's bits and writing them byte by byte keeps the file little-endian
            // whatever the host order.
            std::memcpy (&word, &channel[frame], 4);
            putLittleEndian (out, word, 4);
        }

    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (out.data(), (std::streamsize) out.size());
    // The stream's state after the write; a file that failed to open leaves it failed too.
    return (bool) file;
}
