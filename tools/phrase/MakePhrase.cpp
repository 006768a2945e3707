// Writes the example phrase: mono, 44.1 kHz, 32-bit float WAV.

#include "ExamplePhrase.h"
#include "wav/FloatWav.h"

#include <cstdio>

int main (int argc, char** argv)
{
    // Exit code 2 means wrong usage and 1 means the write failed.
    if (argc != 2)
    {
        std::fprintf (stderr, "Usage: quintaloom-phrase OUTPUT.wav\n");
        return 2;
    }
    WavAudio audio;
    audio.sampleRate = 44100.0;
    // A single channel makes the WAV mono.
    audio.channels.push_back (synthesisePhrase (examplePhraseNotes(), audio.sampleRate));
    if (! writeFloatWav (argv[1], audio))
    {
        std::fprintf (stderr, "quintaloom-phrase: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
