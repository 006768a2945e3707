# Marks the LV2 bundle's plug-in as a pitch plug-in. Run after JUCE has
# written the bundle's Turtle files.
foreach(ttl manifest.ttl dsp.ttl)
    set(path "${BUNDLE}/${ttl}")
    if(NOT EXISTS "${path}")
        continue()
    endif()
    file(READ "${path}" content)
    string(REPLACE "a lv2:Plugin ;" "a lv2:Plugin , lv2:PitchPlugin ;" content "${content}")
    file(WRITE "${path}" "${content}")
endforeach()
