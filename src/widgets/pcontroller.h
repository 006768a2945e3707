#pragma once

#include "../parameters/ChoiceLists.h"
#include "ControlPositions.h"
#include "pkComponent.h"

#include <memory>
#include <vector>

class PitchEngine;
class pkButton;
class pkKnob;
class pkMenu;
class pkView;

// The GUI half of the plug-in: what the editor window needs but does not
// own. It builds the window's controls, binds each to its parameter, removes
// them when the window closes and runs the window's display tick.
class pcontroller
{
public:
    explicit pcontroller (PitchEngine* engineToUse) : engine (engineToUse) {}
    virtual ~pcontroller();

    // Builds the thirteen controls into the editor held by editorSlot, bottom
    // to top: background, version label, link button, one control per
    // parameter in index order, tuner strip, tuner glass.
    virtual bool buildControls();
    // Takes every control out of the window and deletes it.
    virtual void removeControls();
    // The display tick: moves the tuner strip and shows changed values.
    virtual void updateDisplay();

    // Deletes every control; no parameter and no tuner stays bound to one.
    void clearControls();

    pkView* addBackground();
    pkView* addVersionLabel();
    pkButton* addLinkButton();
    pkKnob* addKnob (int index, int x, int y);
    pkMenu* addMenu (int index, int x, int y, int64_t list);
    pkView* addTunerViews();

    int editorWidth = editorWidthPixels;
    int editorHeight = editorHeightPixels;
    bool built = false;
    ChoiceLists choiceLists;
    pkComponentE* editorSlot = nullptr;
    pkComponent container;
    std::vector<std::unique_ptr<pkControl>> controls;
    PitchEngine* engine = nullptr;
    double sampleRate = 44100.0;

private:
    void removeContainerChildren();
    void adopt (std::unique_ptr<pkControl> control, juce::Component& component);
    void addParameterControl (int index);
    void showTunerPosition (bool noteHeard);
    bool stripVisible() const;
};
