// Draws the panel's four images and writes them as PNG files into the
// folder given on the command line (the committed copies live beside this
// program):  quintaloom-art <folder>

#include "BackgroundArt.h"
#include "KnobArt.h"
#include "TunerArt.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (stream.failedToOpen() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "quintaloom-art: cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quintaloom-art <output folder>\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "quintaloom-art: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const bool written = writePng (drawBackground(), folder.getChildFile ("bg1.png"))
                         && writePng (drawKnobFilmstrip(), folder.getChildFile ("knobpolar.png"))
                         && writePng (drawTunerStrip(), folder.getChildFile ("meter2fill.png"))
                         && writePng (drawTunerGlass(), folder.getChildFile ("meterover.png"));
    return written ? 0 : 1;
}
