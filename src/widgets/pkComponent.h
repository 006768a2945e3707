#pragma once

#include "../parameters/pkControl.h"

namespace juce
{
class Component;
}

// A plain reference to a framework component: the controller's container
// and the processor's slot for the open editor.
class pkComponent : public pkControl
{
public:
    void setValue (float) override {}
    double getValue() override { return 0.0; }
    int getKind() override { return KindContainer; }

    juce::Component* component = nullptr;
};

class pkComponentE : public pkComponent
{
};
