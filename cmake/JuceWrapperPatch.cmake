# Helpers for compiling a patched copy of one of JUCE's plug-in wrappers in
# place of JUCE's own source. Each stops the configure step rather than build
# an unpatched wrapper when JUCE's text is not what the patch expects.

# Replaces FIND by REPLACE in the variable TEXT_VAR, or stops, naming WHAT.
function(quintaloom_patch text_var find replace what)
    string(FIND "${${text_var}}" "${find}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "JUCE's source has changed, cannot patch: ${what}")
    endif()
    string(REPLACE "${find}" "${replace}" patched "${${text_var}}")
    set(${text_var} "${patched}" PARENT_SCOPE)
endfunction()

# Compiles PATCHED_FILE instead of JUCE's SOURCE_NAME (a file name) in the
# interface target WRAPPER_TARGET, e.g. juce_audio_plugin_client_LV2.
function(quintaloom_use_patched_wrapper wrapper_target source_name patched_file)
    get_target_property(sources ${wrapper_target} INTERFACE_SOURCES)
    string(REPLACE "." "\\." source_pattern "${source_name}")
    list(TRANSFORM sources REPLACE ".*/${source_pattern}$" ${patched_file} OUTPUT_VARIABLE patched_sources)
    if(patched_sources STREQUAL sources)
        message(FATAL_ERROR "JUCE's target ${wrapper_target} has no ${source_name} to replace")
    endif()
    set_target_properties(${wrapper_target} PROPERTIES INTERFACE_SOURCES "${patched_sources}")
endfunction()
