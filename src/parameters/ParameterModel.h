#pragma once

#include "ReinitLevel.h"
#include "ChoiceLists.h"
#include "PluginParameter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The maker's page, opened by the web-link control.
inline constexpr const char* makerPageAddress = "https://www.marrowsound.com/?fromsite=q";

// Setter ids above the parameter indices that are not parameters.
enum ReservedControlId : int
{
    WebLinkId = 90001,
    FullReinitId = 91001
};

// The plug-in's nine settings, the single setter that changes them and the
// flags that hand a change over to the audio thread and the editor.
class ParameterModel
{
public:
    int appendParameter (double minimum, double maximum, double defaultValue,
                         ParameterKind kind, const char* name, int64_t choiceList, DisplayUnit unit);
    void clearParameters();
    // Clears the list and appends the nine parameters in index order; a
    // choice's maximum is its list's last index.
    void appendParameterTable (const ChoiceLists& lists);
    void setParameterValue (int index, float value);
    void refreshControls();

    std::string writeState() const;
    void readState (const char* text, int length);

    // Opens the maker's page; installed by whoever can reach a browser.
    void (*openWebPage)() = nullptr;
    // [message thread] Called by the setter after a setting took a new value,
    // so that the host learns its saved state is out of date; a state being
    // restored does not call it.
    std::function<void()> settingChanged;

    std::vector<std::unique_ptr<PluginParameter>> parameters;
    std::atomic<bool> controlsDirty { false };
    std::atomic<bool> reinitRequested { false };
    std::atomic<ReinitLevel> reinitLevel { ReinitLevel::Initial };

private:
    void raiseFlagsFor (int index);
    // Stores each field into the parameter of its position; returns how many
    // fields the text holds.
    size_t readFields (const char* text, int length);
};
