# In a host that does not run JUCE's messages itself, JUCE 7.0.5's plug-in
# wrappers start a message thread that looks for messages and, finding none,
# sleeps one millisecond and looks again: it wakes a thousand times a second
# and costs a host with no editor open more CPU than the plug-in's audio
# work. The wrappers here include a copy of that thread that sleeps in
# poll() until a message or a window event arrives, as JUCE's own app loop
# does; stopping it posts an empty message to wake it.

set(juce_message_thread ${JUCE_MODULES_DIR}/juce_audio_plugin_client/utility/juce_LinuxMessageThread.h)
set(message_thread_copy ${CMAKE_BINARY_DIR}/juce_message_thread/juce_LinuxMessageThread_sleeps.h)

file(READ ${juce_message_thread} message_thread_text)
string(REPLACE "\r" "" message_thread_text "${message_thread_text}")
quintaloom_patch(message_thread_text
"        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }"
"        while (! threadShouldExit())
            dispatchNextMessageOnSystemQueue (false);"
    "the message thread's polling loop")
quintaloom_patch(message_thread_text
"        signalThreadShouldExit();
        stopThread (-1);"
"        signalThreadShouldExit();
        MessageManager::callAsync ([] {});
        stopThread (-1);"
    "the message thread's stop()")
file(WRITE ${message_thread_copy} "${message_thread_text}")

# Makes the wrapper text in TEXT_VAR include the sleeping copy.
function(quintaloom_use_sleeping_message_thread text_var)
    quintaloom_patch(${text_var}
        "#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>"
        "#include \"${message_thread_copy}\""
        "the include of juce_LinuxMessageThread.h")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()
