/*
 * Keeps the parameters as heap records with atomic values built from the parameter table, and
 * routes every write through setParameterValue. A write stores the plain and normalised forms,
 * plus the index for choices, then raises flags. The flags tell the audio thread how far the
 * change reaches and tell the editor to refresh. refreshControls later pushes the stored values
 * into the attached controls. Ids past the list are commands, not parameters.
 */
#include "ParameterModel.h"

#include "ParameterTable.h"
#include "pkControl.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

void storeChoice (PluginParameter& p, double v)
{
    // Choices arrive as plain values clamped to minimum .. minimum + range, and the int cast
    // truncates, so 2.7 stores index 2.
    const double plain = std::clamp (v, p.minimum, p.minimum + p.range);
    p.plain.store (plain, relaxed);
    p.normalised.store (normalisedFor (p, plain), relaxed);
    p.choiceIndex.store ((int) plain, relaxed);
}

void storeContinuous (PluginParameter& p, double v)
{
    // Continuous values arrive normalised and are clamped first, so 1.3 stores 1.0, and the plain
    // value is derived from the clamped one.
    const double normalised = std::clamp (v, 0.0, 1.0);
    p.normalised.store (normalised, relaxed);
    p.plain.store (plainFor (p, normalised), relaxed);
}
} // namespace

int ParameterModel::appendParameter (double minimum, double maximum, double defaultValue,
                                     ParameterKind kind, const char* name, int64_t choiceList,
                                     DisplayUnit unit)
{
    auto p = std::make_unique<PluginParameter>();
    p->kind = kind;
    p->choiceList = choiceList;
    p->minimum = minimum;
    p->range = maximum - minimum;
    p->defaultValue = defaultValue;
    p->unit = unit;
    p->plain.store (defaultValue, relaxed);
    p->normalised.store (normalisedFor (*p, defaultValue), relaxed);
    // Only choices carry an index; continuous parameters keep 0.
    p->choiceIndex.store (kind == ParameterKind::Choice ? (int) defaultValue : 0, relaxed);
    p->name = name;
    parameters.push_back (std::move (p));
    return (int) parameters.size() - 1;
}

void ParameterModel::clearParameters()
{
    parameters.clear();
}

void ParameterModel::appendParameterTable (const ChoiceLists& lists)
{
    clearParameters();
    for (const auto& row : parameterTable)
    {
        const bool choice = row.kind == ParameterKind::Choice;
        // A list of four texts gives a maximum of 3.
        const double maximum = choice ? lists.size (row.choiceList) - 1 : row.maximum;
        appendParameter (row.minimum, maximum, row.defaultValue, row.kind, row.name, row.choiceList, row.unit);
    }
}

void ParameterModel::setParameterValue (int index, float value)
{
    if (index < 0)
        return;

    // Ids past the list are commands: the web link fires only on exactly 1.0 with a callback
    // installed, and every such id marks the controls dirty.
    if (index >= (int) parameters.size())
    {
        if (index == WebLinkId && value == 1.0f && openWebPage != nullptr)
            openWebPage();
        if (index == FullReinitId)
        {
            // As in raiseFlagsFor, the level is stored before the request.
            reinitLevel.store (ReinitLevel::Full);
            reinitRequested.store (true);
        }
        controlsDirty.store (true);
        return;
    }

    // NaN survives clamping: it would reach every output sample through
    // "Blend" and an integer conversion through "Pitch" or "Detune".
    if (std::isnan (value))
        return;

    auto& p = *parameters[(size_t) index];
    const double v = value;

    // The unchanged-value test compares the caller's value before clamping.
    if (p.kind == ParameterKind::Choice)
    {
        // A repeat of the stored value raises no flag and no settingChanged; choices compare plain
        // values, continuous parameters normalised ones.
        if (v == p.plain.load (relaxed))
            return;
        storeChoice (p, v);
    }
    else
    {
        if (v == p.normalised.load (relaxed))
            return;
        storeContinuous (p, v);
    }

    raiseFlagsFor (index);
    if (settingChanged)
        settingChanged();
}

// The value is already stored; the level goes before the request so that the
// audio thread never sees a request without the level it announces.
void ParameterModel::raiseFlagsFor (int index)
{
    // Parameters appended beyond the table reach as far as the last ones in it.
    const ChangeReach reach = index < parameterCount ? parameterTable[(size_t) index].reach : ChangeReach::Retune;
    // Retune-reach changes set the level; every reach except Mix requests a reinit, so a Mix
    // change only marks the controls dirty.
    if (reach == ChangeReach::Retune)
        reinitLevel.store (ReinitLevel::Retune);
    if (reach != ChangeReach::Mix)
        reinitRequested.store (true);
    controlsDirty.store (true);
}

void ParameterModel::refreshControls()
{
    for (auto& p : parameters)
    {
        pkControl* control = p->control.load();
        if (control == nullptr)
            continue;

        // Knobs and buttons take the normalised value and menus the choice index; controls of any
        // other kind are left unchanged.
        const int kind = control->getKind();
        if (kind == KindKnob || kind == KindButton)
            control->setValue ((float) p->normalised.load (relaxed));
        else if (kind == KindMenu)
            control->setValue ((float) p->choiceIndex.load (relaxed));
    }
}
