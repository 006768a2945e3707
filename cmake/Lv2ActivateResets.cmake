# JUCE 7.0.5's LV2 wrapper ignores the host's activate(), which LV2 defines
# as returning the instance to its initial state: a host that stops its
# transport (deactivate, then activate) would hear what the plug-in queued
# before the stop. This compiles a copy of the wrapper in which activate()
# resets the processor, as the VST3 wrapper does when processing stops.
set(juce_lv2_client ${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp)
set(patched_dir ${CMAKE_BINARY_DIR}/juce_lv2_patched)
file(READ ${juce_lv2_client} client_text)
string(REPLACE "    void activate() {}" "    void activate() { processor->reset(); }" patched_text "${client_text}")
if(patched_text STREQUAL client_text)
    message(FATAL_ERROR "JUCE's LV2 wrapper has no empty activate() to patch: ${juce_lv2_client}")
endif()
file(WRITE ${patched_dir}/juce_LV2_Client_activate_resets.cpp "${patched_text}")

get_target_property(lv2_wrapper_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
list(TRANSFORM lv2_wrapper_sources REPLACE ".*/juce_audio_plugin_client_LV2\\.cpp$"
     ${patched_dir}/juce_LV2_Client_activate_resets.cpp OUTPUT_VARIABLE patched_sources)
if(patched_sources STREQUAL lv2_wrapper_sources)
    message(FATAL_ERROR "JUCE's LV2 wrapper target has no juce_audio_plugin_client_LV2.cpp to replace")
endif()
set_target_properties(juce_audio_plugin_client_LV2 PROPERTIES INTERFACE_SOURCES "${patched_sources}")
