#pragma once

// The widget kit's value interface. It needs no framework, so the parameter
// model can push values into whatever controls the editor has bound.
enum ControlKind : int
{
    KindContainer = 0,
    KindKnob = 1,
    KindMenu = 2,
    KindButton = 3,
    KindView = 6
};

class pkControl
{
public:
    virtual ~pkControl() = default;
    virtual void setValue (float value) = 0;
    virtual double getValue() = 0;
    virtual int getKind() = 0;
    virtual int getTag() { return tag; }
    virtual void setTooltip (const char*) {}

    int tag = 0;
};
