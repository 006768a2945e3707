#pragma once

#include "DisplayUnit.h"

#include <atomic>
#include <cstdint>
#include <string>

class pkControl;

enum class ParameterKind : int
{
    Continuous = 1,
    Choice = 2
};

// One user setting. The value fields are written by the message or settings
// thread and read by the audio thread, so each is an atomic single word.
struct PluginParameter
{
    ParameterKind kind = ParameterKind::Continuous;
    int64_t choiceList = 0;
    double minimum = 0.0;
    double range = 0.0;
    double defaultValue = 0.0;
    DisplayUnit unit;
    std::atomic<double> normalised { 0.0 };
    std::atomic<double> plain { 0.0 };
    std::atomic<int> choiceIndex { 0 };
    std::string name;
    std::atomic<pkControl*> control { nullptr };
};

inline double plainFor (const PluginParameter& p, double normalised)
{
    return normalised * p.range + p.minimum;
}

// A parameter without a range sits at 0.
inline double normalisedFor (const PluginParameter& p, double plain)
{
    return p.range > 0.0 ? (plain - p.minimum) / p.range : 0.0;
}
