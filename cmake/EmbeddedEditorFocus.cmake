# JUCE 7.0.5's X11 windowing gives the X input focus to whatever window of
# the process is clicked (handleButtonPressEvent calls toFront (true), which
# calls XSetInputFocus). For an editor a host has embedded in a window of its
# own (VST3 and LV2) that takes the keys from the host on any click on the
# panel, a knob or a menu: Ardour's space bar, jalv's Ctrl+Q and the hosts'
# menu keys stop working until the musician clicks back into the host. The
# panel wants no keys at all (src/widgets/LeaveKeysToTheHost.h), but a
# component's focus flags never reach the window.
#
# JUCE's pop-up menus, though, close at once unless a window of the process
# holds the focus, and in hosts they stayed open only because the click had
# taken it. On Windows JUCE also keeps a menu open while the host's window
# that embeds the editor is the active one (isEmbeddedInForegroundProcess);
# on Linux that test always says no.
#
# So the plug-in compiles a copy of juce_gui_basics' unity source, and of its
# X11 windowing, in place of JUCE's own, in which
#  - a window with a native parent (the embedded editor) leaves the focus
#    where it is when clicked or brought to the front: the VST3 and LV2
#    wrappers bring their component around the editor to the front on every
#    click, which takes the focus apart from the button press;
#  - a click on a pop-up (a menu's window) leaves it too while the focus is in
#    a host's window that embeds one of the process's windows, so choosing an
#    item does not move the focus either, nor strand it on the root window
#    when the menu closes;
#  - an embedded window selects key events only while it holds the focus.
#    X reports a key to the window under the pointer when that window lies
#    inside the focused one, and a host that focuses its own top-level window
#    (jalv.qt5 does) would lose to the panel every key pressed over it, as
#    the window never passes them on;
#  - isEmbeddedInForegroundProcess says yes for a component in an embedded
#    window while the focus is in the top-level window holding it, so the
#    menus and tooltips of an editor in the host's focused window work.
# A window without a native parent (the Standalone's) keeps JUCE's ways, and a
# component that asks for the keyboard focus still takes it.

set(juce_gui_basics_dir ${JUCE_MODULES_DIR}/juce_gui_basics)
set(gui_basics_patched_dir ${CMAKE_BINARY_DIR}/juce_gui_basics_patched)

# JUCE's sources have CRLF line ends; the patches are written with LF.
file(READ ${juce_gui_basics_dir}/native/x11/juce_linux_XWindowSystem.cpp x11_text)
string(REPLACE "\r" "" x11_text "${x11_text}")

quintaloom_patch(x11_text
"void XWindowSystem::handleButtonPressEvent (LinuxComponentPeer* peer, const XButtonPressedEvent& buttonPressEvent, int buttonModifierFlag) const
{
    ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withFlags (buttonModifierFlag);
    peer->toFront (true);"
"namespace EmbeddedFocus
{
    // The window that is a child of the root and holds `w`: a window
    // manager's frame, or the top-level window itself; 0 if there is none.
    static ::Window topLevelWindowOf (::Display* display, ::Window w)
    {
        while (w != 0)
        {
            Window* children = nullptr;
            uint32 numChildren = 0;
            Window parent = 0, root = 0;

            XWindowSystemUtilities::ScopedXLock xLock;
            const auto result = X11Symbols::getInstance()->xQueryTree (display, w, &root, &parent, &children, &numChildren);
            const auto deleter = makeXFreePtr (children);

            if (result == 0)
                return 0;

            if (parent == root)
                return w;

            w = parent;
        }

        return 0;
    }

    // True if the X focus is in the top-level window that holds `embedded`,
    // i.e. with the host that embeds it (or with `embedded` itself).
    static bool isFocusInTheHostOf (::Window embedded)
    {
        auto* display = XWindowSystem::getInstance()->getDisplay();
        Window focused = 0;
        int revert = 0;

        {
            XWindowSystemUtilities::ScopedXLock xLock;
            X11Symbols::getInstance()->xGetInputFocus (display, &focused, &revert);
        }

        if (focused == 0 || focused == PointerRoot)
            return false;

        const auto hostTopLevel = topLevelWindowOf (display, embedded);
        return hostTopLevel != 0 && topLevelWindowOf (display, focused) == hostTopLevel;
    }

    static bool isEmbedded (LinuxComponentPeer& peer)
    {
        return peer.getParentWindow() != 0;
    }

    // True if a host's window that embeds one of this process's windows has the focus.
    static bool isFocusWithAHostOfOurs()
    {
        for (int i = ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* other = dynamic_cast<LinuxComponentPeer*> (ComponentPeer::getPeer (i)))
                if (isEmbedded (*other) && isFocusInTheHostOf (other->getWindowHandle()))
                    return true;

        return false;
    }

    // An embedded window selects the key events only while it holds the
    // focus: otherwise X reports a key pressed over it to it rather than to
    // the host's window that has the focus and holds it.
    static void listenForKeys (LinuxComponentPeer& peer, bool listen)
    {
        if (! isEmbedded (peer))
            return;

        auto mask = getAllEventsMask (peer.getStyleFlags() & ComponentPeer::windowIgnoresMouseClicks);

        if (! listen)
            mask &= ~(KeyPressMask | KeyReleaseMask);

        XWindowSystemUtilities::ScopedXLock xLock;
        X11Symbols::getInstance()->xSelectInput (XWindowSystem::getInstance()->getDisplay(), peer.getWindowHandle(), mask);
    }

    // A click focuses the window clicked, as in JUCE, unless the focus is a
    // host's: an embedded window never takes it, and a pop-up (an embedded
    // editor's menu) leaves it with the host's window that has it.
    static bool clickTakesFocus (LinuxComponentPeer& peer)
    {
        if (isEmbedded (peer))
            return false;

        if ((peer.getStyleFlags() & ComponentPeer::windowIsTemporary) == 0)
            return true;

        return ! isFocusWithAHostOfOurs();
    }
} // namespace EmbeddedFocus

// Menus and tooltips of an embedded editor work while the host's window
// holding it has the focus, as JUCE's Windows version has them.
bool isEmbeddedInForegroundProcess (Component* c)
{
    auto* peer = c != nullptr ? dynamic_cast<LinuxComponentPeer*> (c->getPeer()) : nullptr;

    return peer != nullptr
        && EmbeddedFocus::isEmbedded (*peer)
        && EmbeddedFocus::isFocusInTheHostOf (peer->getWindowHandle());
}

void XWindowSystem::handleButtonPressEvent (LinuxComponentPeer* peer, const XButtonPressedEvent& buttonPressEvent, int buttonModifierFlag) const
{
    ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withFlags (buttonModifierFlag);
    peer->toFront (EmbeddedFocus::clickTakesFocus (*peer));"
    "the focus taken by a button press in handleButtonPressEvent")

quintaloom_patch(x11_text
"    swa.event_mask = getAllEventsMask (styleFlags & ComponentPeer::windowIgnoresMouseClicks);
"
"    swa.event_mask = getAllEventsMask (styleFlags & ComponentPeer::windowIgnoresMouseClicks);

    // An embedded window starts without the keys (EmbeddedFocus::listenForKeys).
    if (parentToAddTo != 0)
        swa.event_mask &= ~(KeyPressMask | KeyReleaseMask);
"
    "the event mask of a new window in createWindow")

quintaloom_patch(x11_text
"        peer->focused = true;
        peer->handleFocusGain();"
"        peer->focused = true;
        EmbeddedFocus::listenForKeys (*peer, true);
        peer->handleFocusGain();"
    "the focus gain in handleFocusInEvent")

quintaloom_patch(x11_text
"        peer->focused = false;
        peer->isActiveApplication = false;
"
"        peer->focused = false;
        peer->isActiveApplication = false;
        EmbeddedFocus::listenForKeys (*peer, false);
"
    "the focus loss in handleFocusOutEvent")

file(WRITE ${gui_basics_patched_dir}/juce_linux_XWindowSystem_embedded_focus.cpp "${x11_text}")

file(READ ${juce_gui_basics_dir}/native/juce_linux_Windowing.cpp windowing_text)
string(REPLACE "\r" "" windowing_text "${windowing_text}")

# The wrappers' component around the editor is brought to the front on a
# click (setBroughtToFrontOnMouseClick), which calls the peer's toFront (true)
# apart from the button press.
quintaloom_patch(windowing_text
"        if (makeActive)
        {
            setVisible (true);
            grabFocus();
        }"
"        if (makeActive)
        {
            setVisible (true);

            // An embedded window leaves the focus with the host's window.
            if (parentWindow == 0)
                grabFocus();
        }"
    "the focus taken by LinuxComponentPeer::toFront")

file(WRITE ${gui_basics_patched_dir}/juce_linux_Windowing_embedded_focus.cpp "${windowing_text}")

file(READ ${juce_gui_basics_dir}/juce_gui_basics.cpp unity_text)
string(REPLACE "\r" "" unity_text "${unity_text}")

# The copy lives outside JUCE's tree: its relative includes go through the
# module path, but for the patched windowing beside it.
string(REGEX REPLACE "#include \"([^\"]+)\"" "#include <juce_gui_basics/\\1>" unity_text "${unity_text}")
quintaloom_patch(unity_text
    "#include <juce_gui_basics/native/juce_linux_Windowing.cpp>"
    "#include \"juce_linux_Windowing_embedded_focus.cpp\""
    "the include of the Linux windowing")
quintaloom_patch(unity_text
    "#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp>"
    "#include \"juce_linux_XWindowSystem_embedded_focus.cpp\""
    "the include of the X11 windowing")
quintaloom_patch(unity_text
"   #if ! JUCE_WINDOWS
    bool isEmbeddedInForegroundProcess (Component*) { return false; }
   #endif"
"   #if ! (JUCE_WINDOWS || JUCE_LINUX || JUCE_BSD)
    bool isEmbeddedInForegroundProcess (Component*) { return false; }
   #endif"
    "the stub of isEmbeddedInForegroundProcess")

file(WRITE ${gui_basics_patched_dir}/juce_gui_basics_embedded_focus.cpp "${unity_text}")

quintaloom_use_patched_wrapper(juce_gui_basics juce_gui_basics.cpp
                               ${gui_basics_patched_dir}/juce_gui_basics_embedded_focus.cpp)
