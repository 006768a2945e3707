#pragma once

#include "../parameters/ChoiceLists.h"
#include "pkComponent.h"

class PitchEngine;

// The GUI half of the plug-in: what the editor window needs but does not own.
class pcontroller
{
public:
    explicit pcontroller (PitchEngine* engineToUse) : engine (engineToUse) {}
    virtual ~pcontroller() = default;

    int editorWidth = 600;
    int editorHeight = 400;
    bool built = false;
    ChoiceLists choiceLists;
    pkComponentE* editorSlot = nullptr;
    pkComponent container;
    PitchEngine* engine = nullptr;
    double sampleRate = 44100.0;
};
