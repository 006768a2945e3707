# Tests of the plug-in itself: the processor through its shared code, the
# built VST3 through JUCE's own hosting, the LV2 bundle through lilv and the
# Standalone app under a display. Hosting code lives only in these targets.

set(HOSTING_DIR ${CMAKE_CURRENT_LIST_DIR})

# Direct calls into the processor, linked against the plug-in's shared code.
add_executable(processor_tests
    ${HOSTING_DIR}/ProcessorTest.cpp
    ${HOSTING_DIR}/ProcessorAllocationTest.cpp
    ${HOSTING_DIR}/KeyboardTimingTest.cpp
    ${HOSTING_DIR}/JuceTestMain.cpp)
target_include_directories(processor_tests PRIVATE $<TARGET_PROPERTY:Quintaloom,INCLUDE_DIRECTORIES>)
target_compile_definitions(processor_tests PRIVATE $<TARGET_PROPERTY:Quintaloom,COMPILE_DEFINITIONS>)
target_link_libraries(processor_tests PRIVATE Quintaloom GTest::gtest)
target_compile_options(processor_tests PRIVATE ${QUINTALOOM_WARNINGS})
gtest_discover_tests(processor_tests DISCOVERY_TIMEOUT 60)

# A host built on JUCE's own VST3 hosting, compiled apart from the plug-in.
add_executable(vst3_host_tests
    ${HOSTING_DIR}/Vst3HostTest.cpp
    ${HOSTING_DIR}/JuceTestMain.cpp)
target_compile_definitions(vst3_host_tests PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    QUINTALOOM_VST3_BUNDLE="${QUINTALOOM_ARTEFACTS}/VST3/Quintaloom.vst3")
target_include_directories(vst3_host_tests PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vst3_host_tests PRIVATE
    quintaloom_core
    juce::juce_audio_processors
    juce::juce_audio_utils
    PkgConfig::JUCE_SYSTEM_CODECS
    GTest::gtest
    juce::juce_recommended_config_flags)
add_dependencies(vst3_host_tests Quintaloom_VST3)
gtest_discover_tests(vst3_host_tests DISCOVERY_TIMEOUT 60)

add_test(NAME Lv2BundleDescription
    COMMAND ${CMAKE_COMMAND} -E env "LV2_PATH=${QUINTALOOM_ARTEFACTS}/LV2:/usr/lib/lv2"
            bash ${HOSTING_DIR}/lv2_description.sh ${QUINTALOOM_LV2_URI})

add_test(NAME StandaloneShowsItsWindow
    COMMAND bash ${HOSTING_DIR}/standalone_window.sh ${QUINTALOOM_ARTEFACTS}/Standalone/Quintaloom)
