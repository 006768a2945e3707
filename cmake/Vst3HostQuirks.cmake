# JUCE 7.0.5's VST3 wrapper fails two habits of Ardour 7.3 (Debian 12's
# Ardour), so the plug-in compiles a patched copy of the wrapper, and of the
# header that maps the host's buffers, in place of JUCE's own:
#
# 1. Ardour 7.3 sets a mono arrangement on a mono track with strict I/O but
#    still hands the bus both of its channels. JUCE 7.0.5 accepts a bus only
#    with exactly its arrangement's channel count; otherwise processBlock gets
#    a blank buffer and the host's outputs are cleared, and the track falls
#    silent, its dry signal included. The copy accepts a bus that carries more
#    channels than its arrangement, uses the first ones and clears the rest of
#    an output bus. (JUCE 7.0.6 accepts extra input channels only; Ardour 7.4
#    passes as many channels as the arrangement.)
#
# 2. setComponentState tells the host at once that every parameter value
#    changed. Ardour 7.3 restores a preset while holding a lock that its
#    restartComponent takes again, so choosing a user preset froze Ardour.
#    The copy posts that notice to the message thread instead: the host hears
#    it after its call has returned.
#
# 3. JUCE calls the host's component handler from its message thread, which
#    until the host's run loop is attached (when the editor opens) is a
#    private thread of JUCE's that the host does not know; VST3 asks for the
#    host's UI thread. The copy holds such calls back, flags kept, and makes
#    them the next time JUCE's message thread is the host's: a restored state
#    needs no notice (the host restored it), and a change from the editor is
#    made on the host's thread, where the dirty flag reaches it at once.

set(juce_vst3_wrapper ${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp)
set(juce_vst3_common ${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h)
set(vst3_patched_dir ${CMAKE_BINARY_DIR}/juce_vst3_patched)

# JUCE's sources have CRLF line ends; the patches are written with LF.
file(READ ${juce_vst3_common} common_text)
string(REPLACE "\r" "" common_text "${common_text}")

quintaloom_patch(common_text
"        auto** busPtr = getAudioBusPointer (detail::Tag<FloatType>{}, *it);
        const auto anyChannelIsNull = std::any_of (busPtr, busPtr + it->numChannels, [] (auto* ptr) { return ptr == nullptr; });

        // Null channels are allowed if the bus is inactive
        if (mapIterator->isHostActive() && (anyChannelIsNull || (int) mapIterator->size() != it->numChannels))
            return false;"
"        auto** busPtr = getAudioBusPointer (detail::Tag<FloatType>{}, *it);
        const auto usedChannels = jmin ((int) mapIterator->size(), (int) it->numChannels);
        const auto anyChannelIsNull = std::any_of (busPtr, busPtr + usedChannels, [] (auto* ptr) { return ptr == nullptr; });

        // Null channels are allowed if the bus is inactive. A host may pass more
        // channels than the arrangement it set (Ardour 7.3 on a mono track with
        // strict I/O); the first ones are the arrangement's.
        if (mapIterator->isHostActive() && (anyChannelIsNull || (int) mapIterator->size() > it->numChannels))
            return false;"
    "the channel count check in validateLayouts")

quintaloom_patch(common_text
"                else
                {
                    for (size_t j = 0; j < mapping.size(); ++j)
                    {
                        auto* hostChannel = getAudioBusPointer (detail::Tag<FloatType>{}, bus)[j];
                        FloatVectorOperations::clear (hostChannel, (size_t) data.numSamples);
                    }
                }
"
"                else
                {
                    for (size_t j = 0; j < mapping.size(); ++j)
                    {
                        auto* hostChannel = getAudioBusPointer (detail::Tag<FloatType>{}, bus)[j];
                        FloatVectorOperations::clear (hostChannel, (size_t) data.numSamples);
                    }
                }

                // Channels past the arrangement carry nothing of the plug-in.
                for (auto j = mapping.size(); j < (size_t) bus.numChannels; ++j)
                    if (auto* hostChannel = getAudioBusPointer (detail::Tag<FloatType>{}, bus)[j])
                        FloatVectorOperations::clear (hostChannel, (size_t) data.numSamples);
"
    "the output copy in ClientRemappedBuffer")

file(WRITE ${vst3_patched_dir}/juce_VST3Common_wide_buses.h "${common_text}")

file(READ ${juce_vst3_wrapper} wrapper_text)
string(REPLACE "\r" "" wrapper_text "${wrapper_text}")

# The copy lives outside JUCE's tree: its relative includes go through the
# module path, and it takes the patched header from beside it.
string(REGEX REPLACE "#include \"\\.\\./utility/([^\"]+)\""
       "#include <juce_audio_plugin_client/utility/\\1>" wrapper_text "${wrapper_text}")
string(FIND "${wrapper_text}" "#include \"../" relative_include)
if(NOT relative_include EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 wrapper has a relative include the copy cannot resolve")
endif()
quintaloom_use_sleeping_message_thread(wrapper_text)
quintaloom_patch(wrapper_text
    "#include <juce_audio_processors/format_types/juce_VST3Common.h>"
    "#include \"juce_VST3Common_wide_buses.h\""
    "the include of juce_VST3Common.h")

quintaloom_patch(wrapper_text
"        if (auto* handler = getComponentHandler())
            handler->restartComponent (Vst::kParamValuesChanged);

        return Vst::EditController::setComponentState (stream);"
"        // Posted, not called: a host may hold a lock of its own while it
        // restores a state and take it again in restartComponent (Ardour 7.3
        // does, and froze).
        paramValuesRestarter.triggerAsyncUpdate();

        return Vst::EditController::setComponentState (stream);"
    "the host notice in setComponentState")

quintaloom_patch(wrapper_text
"    ComponentRestarter componentRestarter { *this };
"
"    ComponentRestarter componentRestarter { *this };

    // Tells the host from the message thread that every parameter value changed.
    struct ParamValuesRestarter final : public AsyncUpdater
    {
        explicit ParamValuesRestarter (ComponentRestarter::Listener& l) : listener (l) {}
        ~ParamValuesRestarter() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { listener.restartComponentOnMessageThread (Vst::kParamValuesChanged); }
        ComponentRestarter::Listener& listener;
    };

    ParamValuesRestarter paramValuesRestarter { *this };
"
    "the component restarter member")

quintaloom_patch(wrapper_text
"    void assertHostMessageThread()
    {
        const std::lock_guard<std::mutex> lock { m };
"
"    bool isAttached()
    {
        const std::lock_guard<std::mutex> lock { m };
        return state == HostMessageThreadAttached::yes;
    }

    void assertHostMessageThread()
    {
        const std::lock_guard<std::mutex> lock { m };
"
    "the host message thread's state")

quintaloom_patch(wrapper_text
"    static void assertHostMessageThread()
    {
        hostMessageThreadState.assertHostMessageThread();
    }
"
"    static void assertHostMessageThread()
    {
        hostMessageThreadState.assertHostMessageThread();
    }

    static bool hostMessageThreadAttached()
    {
        return hostMessageThreadState.isAttached();
    }
"
    "the event handler's thread check")

quintaloom_patch(wrapper_text
"static void assertHostMessageThread()
{
   #if JUCE_LINUX || JUCE_BSD
    EventHandler::assertHostMessageThread();
   #else
    JUCE_ASSERT_MESSAGE_THREAD
   #endif
}
"
"static void assertHostMessageThread()
{
   #if JUCE_LINUX || JUCE_BSD
    EventHandler::assertHostMessageThread();
   #else
    JUCE_ASSERT_MESSAGE_THREAD
   #endif
}

// Whether JUCE's message thread is the host's UI thread and this is it.
static bool onHostMessageThread()
{
   #if JUCE_LINUX || JUCE_BSD
    return EventHandler::hostMessageThreadAttached() && MessageManager::getInstance()->isThisTheMessageThread();
   #else
    return MessageManager::getInstance()->isThisTheMessageThread();
   #endif
}
"
    "the free thread assertion")

quintaloom_patch(wrapper_text
"    void restartComponentOnMessageThread (int32 flags) override
    {
        if ((flags & pluginShouldBeMarkedDirtyFlag) != 0)"
"    // Flags that came up while JUCE's message thread was not the host's.
    std::atomic<int32> heldRestartFlags { 0 };

    void restartComponentOnMessageThread (int32 flags) override
    {
        flags |= heldRestartFlags.exchange (0);
        if (! onHostMessageThread())
        {
            heldRestartFlags.fetch_or (flags);
            return;
        }

        if ((flags & pluginShouldBeMarkedDirtyFlag) != 0)"
    "the host notice in restartComponentOnMessageThread")

file(WRITE ${vst3_patched_dir}/juce_VST3_Wrapper_host_quirks.cpp "${wrapper_text}")

quintaloom_use_patched_wrapper(juce_audio_plugin_client_VST3 juce_audio_plugin_client_VST3.cpp
                               ${vst3_patched_dir}/juce_VST3_Wrapper_host_quirks.cpp)
