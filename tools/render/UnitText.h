#pragma once

#include "parameters/PluginParameter.h"

#include <optional>
#include <string>

// A continuous parameter's value written as the editor shows it, a number
// followed by the parameter's display unit or a short form of it: "50%" or
// "74 % wet" for "Blend", "15c", "-20 cents" or "+23 cents" for "Detune".
// The plain value it stands for, in the parameter's own units; none for a
// text that carries no unit of this parameter.
std::optional<double> plainFromUnitText (const PluginParameter& parameter, const std::string& text);

// How the unit may be written, for messages: "cents (c, cent)".
std::string unitSpellings (const DisplayUnit& unit);
