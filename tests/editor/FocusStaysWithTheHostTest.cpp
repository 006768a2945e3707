// The editor embedded in a host's window, as the VST3 and LV2 wrappers embed
// it, clicked through the X server (XTest): the host's window keeps the X
// input focus, so the keys a musician presses after touching the panel are
// the host's. Needs a display (Xvfb) with a window manager.
#include "OnScreenEditor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Where the host's window sits on the 1280 x 800 test screen, and how far
// down in it the editor sits: the strip above stands for the host's own
// controls.
constexpr int hostX = 300, hostY = 150, hostStrip = 40;

struct EmbeddedEditorFixture : EditorFixture
{
    void SetUp() override
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under Xvfb";
        ASSERT_EQ (std::system ("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"), 0)
            << "start a window manager in the display first, as setup.sh does";
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        ASSERT_TRUE (XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor));

        const auto bounds = editor->getLocalBounds();
        host = XCreateSimpleWindow (display, DefaultRootWindow (display), hostX, hostY,
                                    (unsigned) bounds.getWidth(), (unsigned) (bounds.getHeight() + hostStrip), 0,
                                    BlackPixel (display, DefaultScreen (display)),
                                    WhitePixel (display, DefaultScreen (display)));
        XStoreName (display, host, "Quintaloom focus test host");
        XSelectInput (display, host, KeyPressMask | StructureNotifyMask);
        XMapWindow (display, host);
        XEvent event;
        XWindowEvent (display, host, StructureNotifyMask, &event);
        while (event.type != MapNotify)
            XWindowEvent (display, host, StructureNotifyMask, &event);

        // The host's window holds the focus, as a host's does while the
        // musician works in it.
        ASSERT_TRUE (waitFor ([this] {
            XSetInputFocus (display, host, RevertToParent, CurrentTime);
            XSync (display, False);
            return focusHolder() == host;
        }));

        editor->setTopLeftPosition (0, hostStrip);
        // As the VST3 and LV2 wrappers have the component they embed.
        editor->setBroughtToFrontOnMouseClick (true);
        editor->addToDesktop (0, reinterpret_cast<void*> (host));
        editor->setVisible (true);
        peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (waitFor ([this] {
            XWindowAttributes attributes;
            return XGetWindowAttributes (display, editorWindow(), &attributes) && attributes.map_state == IsViewable;
        }));
        ASSERT_EQ (focusHolder(), host);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runMessagesFor (50);
        if (editor != nullptr)
            editor->removeFromDesktop();
        if (display != nullptr)
        {
            if (host != 0)
                XDestroyWindow (display, host);
            XCloseDisplay (display);
        }
    }

    // Runs JUCE's messages until `done` holds, for at most two seconds.
    static bool waitFor (const std::function<bool()>& done) { return runMessagesUntil (done, 2000); }

    ::Window editorWindow() const { return windowOf (*peer); }

    ::Window focusHolder() const
    {
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus (display, &focused, &revert);
        return focused;
    }

    // The component's centre on the screen, found through the X server
    // from the window that shows it (the editor's, or a menu's).
    juce::Point<int> screenCentreOf (juce::Component& component) const
    {
        auto* shownIn = component.getPeer();
        const auto inWindow = shownIn->getComponent().getLocalPoint (&component, component.getLocalBounds().getCentre());
        return onScreen (windowOf (*shownIn), inWindow);
    }

    juce::Point<int> onScreen (::Window window, juce::Point<int> inWindow) const
    {
        juce::Point<int> at;
        ::Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), inWindow.x, inWindow.y, &at.x, &at.y, &child);
        return at;
    }

    static ::Window windowOf (juce::ComponentPeer& shownIn)
    {
        return (::Window) reinterpret_cast<juce::pointer_sized_uint> (shownIn.getNativeHandle());
    }

    // Presses the left button at `at` on the screen, moves up by `up`
    // pixels and lets go, through the X server, and gives JUCE time to
    // handle it all.
    void clickAt (juce::Point<int> at, int up = 0)
    {
        XTestFakeMotionEvent (display, -1, at.x, at.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        runMessagesFor (60);
        if (up != 0)
        {
            for (int step = 1; step <= 4; ++step)
            {
                XTestFakeMotionEvent (display, -1, at.x, at.y - up * step / 4, CurrentTime);
                XSync (display, False);
                runMessagesFor (30);
            }
        }
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        runMessagesFor (150);
    }

    // Says whether a press of the space bar, sent to the display, reaches
    // the host's window.
    bool spaceReachesTheHost()
    {
        XEvent event;
        while (XCheckTypedWindowEvent (display, host, KeyPress, &event)) {}
        const auto space = XKeysymToKeycode (display, XK_space);
        XTestFakeKeyEvent (display, space, True, CurrentTime);
        XTestFakeKeyEvent (display, space, False, CurrentTime);
        XSync (display, False);
        return waitFor ([&] {
            return XCheckTypedWindowEvent (display, host, KeyPress, &event) && event.xkey.keycode == space;
        });
    }

    // A point of the panel that no control covers.
    juce::Point<int> emptyPanelPoint()
    {
        for (int y = 10; y < editor->getHeight(); y += 10)
            for (int x = 10; x < editor->getWidth(); x += 10)
                if (editor->getComponentAt (x, y) == editor.get())
                    return { x, y };
        return {};
    }

    ::Display* display = nullptr;
    ::Window host = 0;
    juce::ComponentPeer* peer = nullptr;
};

// What the musician clicks, and what the click must have done besides.
struct PanelClick
{
    std::string what;
    std::function<void (EmbeddedEditorFixture&)> click;
};
} // namespace

TEST_F (EmbeddedEditorFixture, ClicksOnThePanelLeaveTheFocusAndTheKeysWithTheHost)
{
    const std::vector<PanelClick> clicks {
        { "a drag on the Blend knob",
          [] (EmbeddedEditorFixture& f) {
              const auto before = f.engine.parameters[BlendIndex]->normalised.load();
              f.clickAt (f.screenCentreOf (f.knob (BlendIndex).slider), 30);
              EXPECT_GT (f.engine.parameters[BlendIndex]->normalised.load(), before) << "the knob did not turn";
          } },
        { "a click on the empty panel",
          [] (EmbeddedEditorFixture& f) {
              const auto at = f.emptyPanelPoint();
              ASSERT_NE (at, juce::Point<int>()) << "the panel has no empty place";
              f.clickAt (f.onScreen (f.editorWindow(), at));
          } },
        { "a click that opens the Key menu",
          [] (EmbeddedEditorFixture& f) {
              f.clickAt (f.screenCentreOf (f.menu (KeyIndex).box));
              ASSERT_NE (openMenuWindow(), nullptr) << "the menu did not open";
              // JUCE closes a menu within milliseconds once it finds the
              // process without the focus.
              runMessagesFor (400);
              EXPECT_NE (openMenuWindow(), nullptr) << "the menu closed by itself";
          } },
        { "a click on the open menu's item G / Em",
          [] (EmbeddedEditorFixture& f) {
              auto* window = openMenuWindow();
              ASSERT_NE (window, nullptr);
              auto* item = menuItemTitled (*window, "   G  / Em");
              ASSERT_NE (item, nullptr);
              f.clickAt (f.screenCentreOf (*item));
              EXPECT_TRUE (EmbeddedEditorFixture::waitFor ([&] { return f.engine.parameters[KeyIndex]->choiceIndex.load() == 7; }))
                  << "the choice did not take effect";
              EXPECT_TRUE (EmbeddedEditorFixture::waitFor ([] { return openMenuWindow() == nullptr; })) << "the menu stayed open";
          } },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        c.click (*this);
        EXPECT_EQ (focusHolder(), host) << "the host's window lost the focus";
        EXPECT_TRUE (spaceReachesTheHost()) << "the space bar did not reach the host";
    }
}
