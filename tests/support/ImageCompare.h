// Pixel comparison of rendered images, for the widget and editor tests.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>

// The largest difference of any channel of any pixel, in 0..255; 256 when the
// sizes differ.
inline int maxChannelDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
        }
    return worst;
}

// `area` of `base`, with each layer's source rectangle drawn unscaled at the
// layer's position relative to the area's top-left corner.
struct ImageLayer
{
    juce::Image image;
    juce::Rectangle<int> source;
    juce::Point<int> position;
};

inline juce::Image composeArea (const juce::Image& base, juce::Rectangle<int> area, std::initializer_list<ImageLayer> layers)
{
    juce::Image result (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (result);
    g.drawImageAt (base.getClippedImage (area), 0, 0);
    for (const auto& layer : layers)
    {
        const auto inside = layer.source.getIntersection (layer.image.getBounds());
        g.drawImageAt (layer.image.getClippedImage (inside), layer.position.x + inside.getX() - layer.source.getX(),
                       layer.position.y + inside.getY() - layer.source.getY());
    }
    return result;
}

// Pixels of `image` whose alpha is not zero, as a bounding box and a count.
struct Coverage
{
    juce::Rectangle<int> box;
    int count = 0;
};

inline Coverage coverageOf (const juce::Image& image)
{
    Coverage c;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                c.box = c.count == 0 ? pixel : c.box.getUnion (pixel);
                ++c.count;
            }
    return c;
}
