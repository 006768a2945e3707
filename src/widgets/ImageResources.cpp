/*
 * Finds embedded PNG bytes by hashing the requested name and comparing it with hashes precomputed
 * for a fixed four-entry table. The match is decoded through the image cache into a newly
 * allocated image, and a null, empty or unmatched name gives an empty image.
 */
#include "ImageResources.h"

#include "ResourceNameHash.h"

#include <PanelArt.h>

namespace
{
struct EmbeddedImage
{
    uint32_t nameHash;
    const char* data;
    int size;
};

const EmbeddedImage embeddedImages[] = {
    { resourceNameHash ("bg1_png"), PanelArt::bg1_png, PanelArt::bg1_pngSize },
    { resourceNameHash ("knobpolar_png"), PanelArt::knobpolar_png, PanelArt::knobpolar_pngSize },
    { resourceNameHash ("meter2fill_png"), PanelArt::meter2fill_png, PanelArt::meter2fill_pngSize },
    { resourceNameHash ("meterover_png"), PanelArt::meterover_png, PanelArt::meterover_pngSize },
};

const EmbeddedImage* findEmbeddedImage (const char* name)
{
    // Rejected before hashing, so resourceNameHash never receives a null pointer.
    if (name == nullptr || *name == '\0')
        return nullptr;
    const uint32_t hash = resourceNameHash (name);
    for (const auto& image : embeddedImages)
        if (image.nameHash == hash)
            return &image;
    return nullptr;
}
} // namespace

std::unique_ptr<juce::Image> loadImageResource (const char* name)
{
    const EmbeddedImage* found = findEmbeddedImage (name);
    if (found == nullptr)
        return std::make_unique<juce::Image>();
    return std::make_unique<juce::Image> (juce::ImageCache::getFromMemory (found->data, found->size));
}
