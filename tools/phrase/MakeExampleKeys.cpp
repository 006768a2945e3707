// Writes a standard MIDI file to play along with the example phrase in the
// keyboard modes: C, E and G held one after another, then the pitch wheel
// pushed up. 120 beats per minute at 480 ticks a beat, so 960 ticks a second.

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
struct Event
{
    uint32_t tick;
    uint8_t status, data1, data2;
};

const Event keys[] = {
    { 0, 0x90, 60, 100 },    { 1152, 0x80, 60, 0 }, { 1152, 0x90, 64, 100 },
    { 2304, 0x80, 64, 0 },   { 2304, 0x90, 67, 100 }, { 2880, 0xE0, 0x7F, 0x7F },
    { 3264, 0x80, 67, 0 },   { 3264, 0xE0, 0x00, 0x40 },
};

void appendVariableLength (std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do
    {
        groups[count++] = (uint8_t) (value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back ((uint8_t) (groups[--count] | 0x80));
    out.push_back (groups[0]);
}

void appendBigEndian (std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back ((uint8_t) (value >> (8 * i)));
}

std::vector<uint8_t> trackBytes()
{
    std::vector<uint8_t> track;
    uint32_t previous = 0;
    for (const auto& e : keys)
    {
        appendVariableLength (track, e.tick - previous);
        previous = e.tick;
        track.insert (track.end(), { e.status, e.data1, e.data2 });
    }
    appendVariableLength (track, 0);
    track.insert (track.end(), { 0xFF, 0x2F, 0x00 });
    return track;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s OUTPUT.mid\n", argv[0]);
        return 2;
    }

    std::vector<uint8_t> file { 'M', 'T', 'h', 'd' };
    appendBigEndian (file, 6, 4);
    appendBigEndian (file, 0, 2);   // one track
    appendBigEndian (file, 1, 2);
    appendBigEndian (file, 480, 2); // ticks per beat
    const auto track = trackBytes();
    file.insert (file.end(), { 'M', 'T', 'r', 'k' });
    appendBigEndian (file, (uint32_t) track.size(), 4);
    file.insert (file.end(), track.begin(), track.end());

    FILE* out = std::fopen (argv[1], "wb");
    if (out == nullptr)
    {
        std::perror (argv[1]);
        return 1;
    }
    const bool written = std::fwrite (file.data(), 1, file.size(), out) == file.size();
    if (std::fclose (out) != 0 || ! written)
    {
        std::perror (argv[1]);
        return 1;
    }
    return 0;
}
