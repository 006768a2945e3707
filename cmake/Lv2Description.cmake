# Completes the description JUCE writes into the LV2 bundle's Turtle files.
# Run after JUCE has written them, with BUNDLE set to the bundle's folder.
#
# - JUCE files every LV2 effect as a generic plug-in; hosts sort ours with
#   the pitch shifters.
# - JUCE leaves the maker's homepage and e-mail as empty addresses, which a
#   host resolves to the Turtle file itself. The homepage is the maker's page
#   the editor links to, without the link's query; there is no e-mail.
# - JUCE gives the plug-in a maintainer and a release, which belong to a
#   doap:Project, so the plug-in is declared one.
# - JUCE lists the editor's ui:noUserResize as extension data and
#   opts:interface as a feature; each is the other kind.
# - JUCE writes a preset for the one unnamed program, whose state names an
#   undefined property: hosts listed it as a preset without a name. The
#   plug-in has no presets of its own, so the bundle offers none.
#
# Each fix checks that JUCE wrote what it replaces, so a JUCE that writes
# otherwise stops the build instead of shipping an unchecked description.

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../src/parameters/ParameterModel.h" maker_page_line REGEX "makerPageAddress = ")
string(REGEX REPLACE ".*\"([^\"?]*)[?\"].*" "\\1" maker_page "${maker_page_line}")
if(NOT maker_page MATCHES "^https://")
    message(FATAL_ERROR "cannot find the maker's page in ParameterModel.h")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/JuceWrapperPatch.cmake)

foreach(ttl manifest.ttl dsp.ttl)
    set(path "${BUNDLE}/${ttl}")
    if(NOT EXISTS "${path}")
        continue()
    endif()
    file(READ "${path}" content)
    if(ttl STREQUAL "dsp.ttl")
        quintaloom_patch(content "a lv2:Plugin ;" "a lv2:Plugin , lv2:PitchPlugin , doap:Project ;" "the plug-in's classes")
    else()
        string(REPLACE "a lv2:Plugin ;" "a lv2:Plugin , lv2:PitchPlugin ;" content "${content}")
        string(FIND "${content}" "\n<${PLUGIN_URI}:preset1>" preset_at)
        if(NOT preset_at EQUAL -1)
            string(SUBSTRING "${content}" 0 ${preset_at} content)
        endif()
    endif()
    string(REPLACE "foaf:homepage <> ;" "foaf:homepage <${maker_page}> ;" content "${content}")
    string(REGEX REPLACE "[ \t]*foaf:mbox <> ;\n" "" content "${content}")
    file(WRITE "${path}" "${content}")
endforeach()

set(ui_path "${BUNDLE}/ui.ttl")
if(EXISTS "${ui_path}")
    file(READ "${ui_path}" ui)
    quintaloom_patch(ui "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;"
                    "\t\topts:interface ,\n\t\tui:resize ;" "the editor's extension data")
    quintaloom_patch(ui "\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;"
                    "\t\tui:noUserResize ,\n\t\topts:options ;" "the editor's optional features")
    file(WRITE "${ui_path}" "${ui}")
endif()
