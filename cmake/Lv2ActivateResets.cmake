# JUCE 7.0.5's LV2 wrapper ignores the host's activate(), which LV2 defines
# as returning the instance to its initial state: a host that stops its
# transport (deactivate, then activate) would hear what the plug-in queued
# before the stop. This compiles a copy of the wrapper in which activate()
# resets the processor, as the VST3 wrapper does when processing stops.
set(juce_lv2_client ${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp)
set(patched_dir ${CMAKE_BINARY_DIR}/juce_lv2_patched)
file(READ ${juce_lv2_client} client_text)
quintaloom_patch(client_text "    void activate() {}" "    void activate() { processor->reset(); }"
                 "the LV2 wrapper's empty activate()")
quintaloom_use_sleeping_message_thread(client_text)
file(WRITE ${patched_dir}/juce_LV2_Client_activate_resets.cpp "${client_text}")

quintaloom_use_patched_wrapper(juce_audio_plugin_client_LV2 juce_audio_plugin_client_LV2.cpp
                               ${patched_dir}/juce_LV2_Client_activate_resets.cpp)
