# In a host that does not run JUCE's messages itself, JUCE 7.0.5's plug-in
# wrappers start a message thread that looks for messages and, finding none,
# sleeps one millisecond and looks again: it wakes a thousand times a second
# and costs a host with no editor open more CPU than the plug-in's audio
# work. The wrappers here include a copy of that thread that sleeps in
# poll() until a message, a window event or a wake-up arrives, as JUCE's own
# app loop does. Posting a message cannot wake it for stopping (after the
# quit message JUCE drops new ones), so the thread also polls a pipe of its
# own, which stop() writes to.

set(juce_message_thread ${JUCE_MODULES_DIR}/juce_audio_plugin_client/utility/juce_LinuxMessageThread.h)
set(message_thread_copy ${CMAKE_BINARY_DIR}/juce_message_thread/juce_LinuxMessageThread_sleeps.h)

file(READ ${juce_message_thread} message_thread_text)
string(REPLACE "\r" "" message_thread_text "${message_thread_text}")
quintaloom_patch(message_thread_text
"#if JUCE_LINUX || JUCE_BSD
"
"#if JUCE_LINUX || JUCE_BSD

#include <fcntl.h>
#include <unistd.h>
"
    "the message thread's platform guard")
quintaloom_patch(message_thread_text
"    MessageThread() : Thread (\"JUCE Plugin Message Thread\")
    {
        start();
    }"
"    MessageThread() : Thread (\"JUCE Plugin Message Thread\")
    {
        if (::pipe2 (wakeFds, O_NONBLOCK | O_CLOEXEC) != 0)
            wakeFds[0] = wakeFds[1] = -1;
        start();
    }"
    "the message thread's constructor")
quintaloom_patch(message_thread_text
"        MessageManager::getInstance()->stopDispatchLoop();
        stop();
    }"
"        MessageManager::getInstance()->stopDispatchLoop();
        stop();
        for (auto fd : wakeFds)
            if (fd >= 0)
                ::close (fd);
    }"
    "the message thread's destructor")
quintaloom_patch(message_thread_text
"        signalThreadShouldExit();
        stopThread (-1);"
"        signalThreadShouldExit();
        if (wakeFds[1] >= 0)
            [[maybe_unused]] auto written = ::write (wakeFds[1], \"\", 1);
        stopThread (-1);"
    "the message thread's stop()")
quintaloom_patch(message_thread_text
"        threadInitialised.signal();

        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }
    }"
"        threadInitialised.signal();

        // Without a pipe to wake it, the thread keeps JUCE's way.
        if (wakeFds[0] < 0)
        {
            while (! threadShouldExit())
                if (! dispatchNextMessageOnSystemQueue (true))
                    Thread::sleep (1);
            return;
        }

        LinuxEventLoop::registerFdCallback (wakeFds[0], [] (int fd)
        {
            char drained[64];
            while (::read (fd, drained, sizeof (drained)) > 0) {}
        });
        while (! threadShouldExit())
            dispatchNextMessageOnSystemQueue (false);
        LinuxEventLoop::unregisterFdCallback (wakeFds[0]);
    }"
    "the message thread's polling loop")
quintaloom_patch(message_thread_text
"private:
    WaitableEvent threadInitialised;"
"private:
    WaitableEvent threadInitialised;
    int wakeFds[2] { -1, -1 };"
    "the message thread's members")
file(WRITE ${message_thread_copy} "${message_thread_text}")

# Makes the wrapper text in TEXT_VAR include the sleeping copy.
function(quintaloom_use_sleeping_message_thread text_var)
    quintaloom_patch(${text_var}
        "#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>"
        "#include \"${message_thread_copy}\""
        "the include of juce_LinuxMessageThread.h")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()
