# The plug-in "Quintaloom" in the formats JUCE offers on Linux, built from
# Debian's JUCE packages.

find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE uses the system codecs but does not link them.
pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg zlib libpng libjpeg)

# The panel's art and the program that draws it.
add_subdirectory(${CMAKE_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/resources)

set(QUINTALOOM_LV2_URI "https://www.marrowsound.com/plugins/quintaloom")

juce_add_plugin(Quintaloom
    PRODUCT_NAME "Quintaloom"
    COMPANY_NAME "Marrow Sound"
    DESCRIPTION "Quintaloom"
    VERSION 1.1.0
    PLUGIN_MANUFACTURER_CODE Mrsd
    PLUGIN_CODE qlom
    FORMATS VST3 LV2 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx "Pitch Shift"
    AAX_CATEGORY AAX_ePlugInCategory_PitchShift
    LV2URI "${QUINTALOOM_LV2_URI}"
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB QUINTALOOM_PLUGIN_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/widgets/*.cpp
    ${CMAKE_SOURCE_DIR}/src/processor/*.cpp
    ${CMAKE_SOURCE_DIR}/src/editor/*.cpp)
target_sources(Quintaloom PRIVATE ${QUINTALOOM_PLUGIN_SOURCES})

target_compile_definitions(Quintaloom
    PUBLIC
        # Debian's JUCE derives the URI from the product name unless it is given here.
        JucePlugin_LV2URI="${QUINTALOOM_LV2_URI}"
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        # Hosts see no parameter but the bypass.
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_REPORT_APP_USAGE=0
        # A debug build would print "JUCE v..." to standard error on loading,
        # into a host's log and ahead of the command-line programs' own messages.
        JUCE_DISABLE_JUCE_VERSION_PRINTING=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

# The Standalone offers JACK (and PipeWire's JACK) beside ALSA. JUCE needs
# JACK's headers to build and loads the library when the app starts, so the
# app still runs where JACK is not installed.
target_compile_definitions(Quintaloom PUBLIC JUCE_JACK=1)

target_compile_options(Quintaloom PRIVATE ${QUINTALOOM_WARNINGS})

target_link_libraries(Quintaloom
    PRIVATE
        QuintaloomPanelArt
        juce::juce_audio_utils
        juce::juce_audio_formats
    PUBLIC
        quintaloom_core
        PkgConfig::JUCE_SYSTEM_CODECS
        juce::juce_recommended_config_flags)

include(${CMAKE_CURRENT_LIST_DIR}/JuceWrapperPatch.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/MessageThreadSleeps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Lv2ActivateResets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Vst3HostQuirks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/EmbeddedEditorFocus.cmake)

# Completes what JUCE writes into the LV2 bundle's description and mends what
# fails validation against the LV2 schemas (cmake/Lv2Description.cmake).
add_custom_command(TARGET Quintaloom_LV2 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DBUNDLE=$<TARGET_FILE_DIR:Quintaloom_LV2> -DPLUGIN_URI=${QUINTALOOM_LV2_URI}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/Lv2Description.cmake
    VERBATIM)

set(QUINTALOOM_ARTEFACTS ${CMAKE_BINARY_DIR}/Quintaloom_artefacts/${CMAKE_BUILD_TYPE})
