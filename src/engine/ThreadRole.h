#pragma once

#include <cassert>

// Which of the plug-in's threads the current one is, as far as a caller
// said so: the host's audio thread while it processes a block, the message
// thread where the processor was made. Debug builds check the real-time
// contract with it: nothing that allocates runs on the audio thread, and
// nothing that only the audio thread may do runs on the message thread.
enum class ThreadRole
{
    Unknown,
    Audio,
    Message
};

namespace threadrole
{
inline ThreadRole& current()
{
    thread_local ThreadRole role = ThreadRole::Unknown;
    return role;
}
} // namespace threadrole

// Marks the current thread while in scope.
class ScopedThreadRole
{
public:
    explicit ScopedThreadRole (ThreadRole role) : previous (threadrole::current()) { threadrole::current() = role; }
    ~ScopedThreadRole() { threadrole::current() = previous; }
    ScopedThreadRole (const ScopedThreadRole&) = delete;
    ScopedThreadRole& operator= (const ScopedThreadRole&) = delete;

private:
    ThreadRole previous;
};

inline void markMessageThread() { threadrole::current() = ThreadRole::Message; }

// For methods that allocate or otherwise must stay off the audio thread.
#define QUINTALOOM_NOT_ON_AUDIO_THREAD() assert (threadrole::current() != ThreadRole::Audio)
// For methods only the audio thread calls.
#define QUINTALOOM_NOT_ON_MESSAGE_THREAD() assert (threadrole::current() != ThreadRole::Message)
