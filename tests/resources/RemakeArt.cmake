# Draws the panel art afresh and compares it byte for byte with the
# committed images.
file(REMOVE_RECURSE ${REMADE})
execute_process(COMMAND ${ART} ${REMADE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quintaloom-art failed: ${status}")
endif()
foreach(image bg1 knobpolar meter2fill meterover)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${REMADE}/${image}.png ${COMMITTED}/${image}.png
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "${image}.png is not what quintaloom-art draws; re-make it with: quintaloom-art resources")
    endif()
endforeach()
