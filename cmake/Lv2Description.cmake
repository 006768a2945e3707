# Completes the description JUCE writes into the LV2 bundle's Turtle files.
# Run after JUCE has written them, with BUNDLE set to the bundle's folder.
#
# - JUCE files every LV2 effect as a generic plug-in; hosts sort ours with
#   the pitch shifters.
# - JUCE leaves the maker's homepage and e-mail as empty addresses, which a
#   host resolves to the Turtle file itself. The homepage is the maker's page
#   the editor links to, without the link's query; there is no e-mail.

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../src/parameters/ParameterModel.h" maker_page_line REGEX "makerPageAddress = ")
string(REGEX REPLACE ".*\"([^\"?]*)[?\"].*" "\\1" maker_page "${maker_page_line}")
if(NOT maker_page MATCHES "^https://")
    message(FATAL_ERROR "cannot find the maker's page in ParameterModel.h")
endif()

foreach(ttl manifest.ttl dsp.ttl)
    set(path "${BUNDLE}/${ttl}")
    if(NOT EXISTS "${path}")
        continue()
    endif()
    file(READ "${path}" content)
    string(REPLACE "a lv2:Plugin ;" "a lv2:Plugin , lv2:PitchPlugin ;" content "${content}")
    string(REPLACE "foaf:homepage <> ;" "foaf:homepage <${maker_page}> ;" content "${content}")
    string(REGEX REPLACE "[ \t]*foaf:mbox <> ;\n" "" content "${content}")
    file(WRITE "${path}" "${content}")
endforeach()
