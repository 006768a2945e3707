// The editor in a window of its own on the display, with input delivered the
// way JUCE's windowing delivers it: through the window's peer, so that
// keyboard focus moves as it does for a real click. Needs a display (Xvfb)
// with a window manager.
#pragma once

#include "EditorFixture.h"
#include "MessageLoop.h"

// The pop-up menu window on the display, if one is open.
inline juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isVisible())
            return window;
    return nullptr;
}

// A menu item's text, as the item tells assistive technology.
inline juce::String titleOf (juce::Component& item)
{
    auto* handler = item.getAccessibilityHandler();
    return handler != nullptr ? handler->getTitle() : juce::String();
}

inline juce::Component* menuItemTitled (juce::Component& window, const juce::String& title)
{
    for (auto* item : window.getChildren())
        if (titleOf (*item) == title)
            return item;
    return nullptr;
}

// Chooses the open menu's item with this text as a click on it does: the
// item's own press, which highlights and triggers it.
inline bool chooseFromOpenMenu (const juce::String& text)
{
    auto* window = openMenuWindow();
    auto* item = window != nullptr ? menuItemTitled (*window, text) : nullptr;
    return item != nullptr && item->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
}

struct OnScreenEditorFixture : EditorFixture
{
    // Where the window's top-left corner sits on the 1280 x 800 test screen.
    static constexpr int windowX = 300, windowY = 200;

    void SetUp() override
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under Xvfb";
        // Without one, JUCE's window dies on atoms only a window manager makes.
        ASSERT_EQ (std::system ("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"), 0)
            << "start a window manager in the display first, as setup.sh does";
        editor->setTopLeftPosition (windowX, windowY);
        // A normal window, as a host's is: without these JUCE marks it a
        // drop-down, which no window manager makes the active window.
        editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        // The window manager maps the window and makes it the active one in
        // its own time. Clicks reach only a window that shows, and JUCE closes
        // a pop-up menu at once while none of the process's windows is active,
        // as it is where a musician clicks.
        ASSERT_TRUE (runMessagesUntil ([this] { return peer->contains (editor->getLocalBounds().getCentre(), true)
                                                       && juce::Process::isForegroundProcess(); },
                                       10000));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runMessagesFor (50);
    }

    void click (juce::Component& component) { drag (component, 0.0f); }

    // Presses the left button at the component's centre, moves up by `up`
    // pixels and lets go.
    void drag (juce::Component& component, float up)
    {
        const auto centre = centreOf (component);
        send (centre, juce::ModifierKeys::leftButtonModifier);
        if (up != 0.0f)
            send (centre.translated (0.0f, -up), juce::ModifierKeys::leftButtonModifier);
        send (centre.translated (0.0f, -up), {});
    }

    void turnWheel (juce::Component& component, float deltaY)
    {
        const juce::MouseWheelDetails wheel { 0.0f, deltaY, false, false, false };
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, centreOf (component),
                                juce::Time::currentTimeMillis(), wheel);
    }

    // The menu's pop-up, opened with a click; null if none opens.
    juce::Component* openMenu (int index)
    {
        // A closing menu's window would take the click, and be taken for
        // the new one.
        runMessagesUntil ([] { return openMenuWindow() == nullptr; }, 2000);
        click (menu (index).box);
        runMessagesUntil ([] { return openMenuWindow() != nullptr; }, 2000);
        return openMenuWindow();
    }

    // Says whether the parameter holds `choice` after choosing `item` from
    // its menu with the mouse.
    bool chooseWithTheMouse (int index, const juce::String& item, int choice)
    {
        if (openMenu (index) == nullptr || ! chooseFromOpenMenu (item))
            return false;
        const auto& chosen = engine.parameters[(size_t) index]->choiceIndex;
        return runMessagesUntil ([&] { return chosen.load() == choice; }, 2000);
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return peer->getComponent().getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
    }

    void send (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    juce::ComponentPeer* peer = nullptr;
};

