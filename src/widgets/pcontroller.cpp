/*
 * Builds the editor's controls, binds each to its parameter and tears them down again. Every
 * control is owned by `controls`, and `adopt` shows its component in `container.component` when
 * there is one. Each parameter's `control` and the engine's `tunerView` point into that vector.
 * For that reason `clearControls` always clears those pointers before the vector deletes the
 * controls. A rebuild first removes the window's children, then deletes the old controls, and only
 * then adds the new ones.
 */
#include "pcontroller.h"

#include "../engine/PitchEngine.h"
#include "ControlPositions.h"
#include "ImageResources.h"
#include "PitchMenuColumns.h"
#include "pkButton.h"
#include "pkKnob.h"
#include "pkMenu.h"
#include "pkView.h"

namespace
{
// Three blanks set each menu item off from the pop-up's left edge.
constexpr const char* menuItemIndent = "   ";
// Item ids run two above the positions; the controls only ever report and
// take positions, so the ids matter to the ComboBox alone.
constexpr int firstItemId = 2;
} // namespace

pcontroller::~pcontroller()
{
    // Leaves no parameter or tuner pointing at a control that is deleted with this object.
    clearControls();
}

bool pcontroller::buildControls()
{
    removeContainerChildren();
    clearControls();
    // With no open editor the container is null: controls are still created and bound, but none is
    // added to a window.
    container.component = editorSlot != nullptr ? editorSlot->component : nullptr;

    // Each `adopt` puts its component in front of those added before it, so this call order is
    // also the drawing order, back to front.
    addBackground();
    addVersionLabel();
    addLinkButton();
    for (int i = 0; i < (int) engine->parameters.size(); ++i)
        addParameterControl (i);
    // Set after binding, so that no listener hears of it.
    engine->refreshControls();
    // The tuner views come last so that they lie over every other control. The engine keeps only
    // the strip, which `updateDisplay` slides; the glass stays put.
    engine->tunerView = addTunerViews();

    built = true;
    return true;
}

void pcontroller::removeControls()
{
    removeContainerChildren();
    clearControls();
    container.component = nullptr;
    built = false;
}

void pcontroller::clearControls()
{
    // Unbind first: a control is never deleted while something points at it.
    if (engine != nullptr)
    {
        for (auto& p : engine->parameters)
            p->control.store (nullptr);
        engine->tunerView = nullptr;
    }
    controls.clear();
}

void pcontroller::removeContainerChildren()
{
    auto* window = container.component;
    if (window == nullptr)
        return;
    // Removes from the last child down and takes out every child of the window, not only those in
    // `controls`.
    while (window->getNumChildComponents() > 0)
        window->removeChildComponent (window->getNumChildComponents() - 1);
}

void pcontroller::adopt (std::unique_ptr<pkControl> control, juce::Component& component)
{
    controls.push_back (std::move (control));
    if (container.component != nullptr)
        container.component->addAndMakeVisible (component);
}

pkView* pcontroller::addBackground()
{
    auto view = std::make_unique<pkView> (0, 0, 0, 0, loadImageResource ("bg1_png"), "");
    auto* raw = view.get();
    adopt (std::move (view), raw->button);
    return raw;
}

pkView* pcontroller::addVersionLabel()
{
    auto view = std::make_unique<pkView> (versionArea.x, versionArea.y, versionArea.width, versionArea.height,
                                          nullptr, JucePlugin_VersionString);
    auto* raw = view.get();
    adopt (std::move (view), raw->button);
    return raw;
}

pkButton* pcontroller::addLinkButton()
{
    auto button = std::make_unique<pkButton> (container.component, nullptr);
    auto* raw = button.get();
    adopt (std::move (button), raw->button);
    return raw;
}

pkKnob* pcontroller::addKnob (int index, int x, int y)
{
    auto knob = std::make_unique<pkKnob> (x, y, container.component, index, loadImageResource ("knobpolar_png"));
    const auto& parameter = *engine->parameters[(size_t) index];
    knob->showValuesInUnitOf (parameter);
    knob->doubleClickReturnsToDefaultOf (parameter);
    auto* raw = knob.get();
    adopt (std::move (knob), raw->slider);
    return raw;
}

pkMenu* pcontroller::addMenu (int index, int x, int y, int64_t list)
{
    // The box spans from (x, y) to (x + menuWidth, y + menuHeight).
    auto menu = std::make_unique<pkMenu> (x, y, x + menuWidth, y + menuHeight, container.component, index);
    for (const auto& entry : choiceLists.entries ((int) list))
    {
        // An item at position 0 gets id 2; its text is indented by three blanks.
        menu->box.addItem (menuItemIndent + entry.text, entry.position + firstItemId);
        // Called after the item is added, so the separator or column break comes after that item;
        // only the Pitch menu is split.
        if (index == PitchIndex)
            endPitchMenuGroupAt (*menu->box.getRootMenu(), entry.position);
    }
    auto* raw = menu.get();
    adopt (std::move (menu), raw->box);
    return raw;
}

void pcontroller::addParameterControl (int index)
{
    auto& p = *engine->parameters[(size_t) index];
    // A parameter beyond the position table is placed at the window's corner.
    const auto position = index < parameterCount ? controlPositions[index] : ControlPosition { 0, 0 };

    pkControl* control = nullptr;
    if (p.kind == ParameterKind::Continuous)
        control = addKnob (index, position.x, position.y);
    else if (p.kind == ParameterKind::Choice)
        control = addMenu (index, position.x, position.y, p.choiceList);
    // A parameter of any other kind gets no control and stays unbound.
    if (control != nullptr)
        p.control.store (control);
}
