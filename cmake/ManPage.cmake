# Writes the renderer's man page from its own --help text, so the two never
# disagree. Run as a script:
#   cmake -DRENDER=path/to/quintaloom-render -DVERSION=x.y.z -DOUTPUT=page.1 -P ManPage.cmake
execute_process(COMMAND ${RENDER} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${RENDER} --help failed (${status})")
endif()

# roff reads a backslash as an escape and a line starting with a dot or an
# apostrophe as a request; the help text is printed as it is.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")

file(WRITE ${OUTPUT}
".TH QUINTALOOM-RENDER 1 \"\" \"Quintaloom ${VERSION}\" \"User Commands\"
.SH NAME
quintaloom-render \\- runs audio files through the Quintaloom harmoniser
.SH DESCRIPTION
.nf
${help}.fi
")
