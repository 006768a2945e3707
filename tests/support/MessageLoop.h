// Running JUCE's message loop for a while in a test.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// One step of JUCE's message loop. Builds without modal loops, like this
// one, offer no public way to run the loop for a while.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the message loop until `done` holds or `milliseconds` have passed;
// says whether `done` held.
inline bool runMessagesUntil (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

inline void runMessagesFor (int milliseconds)
{
    runMessagesUntil ([] { return false; }, milliseconds);
}
