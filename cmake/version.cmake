# Writes the version of the tree into OUTPUT_DIR, at every build: the header
# engine_version.h for the programs' --version, and quarn.6, the manual page
# with the version on its title line. Each file is written only when its text
# changes, so that a build at the same version compiles nothing again.
# Usage: cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... [-DVERSION=...] -P version.cmake
# (VERSION, when not empty, is taken as it is instead of scripts/version.sh's)
if(NOT VERSION)
  execute_process(COMMAND sh ${SOURCE_DIR}/scripts/version.sh
    OUTPUT_VARIABLE VERSION OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/version.sh could not tell the version of the tree (its message is above)")
  endif()
endif()

function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

string(REPLACE "\\" "\\\\" quoted "${VERSION}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
write_if_changed(${OUTPUT_DIR}/engine_version.h
  "// The version of the tree the program is built from (cmake/version.cmake).\n#define ENGINE_VERSION \"${quoted}\"\n")

# The title line's fourth field names the source of the page: "Quarn VERSION".
file(READ ${SOURCE_DIR}/man/quarn.6 page)
string(REGEX REPLACE "\n\\.TH QUARN 6 ([^ \n]+) Quarn " "\n.TH QUARN 6 \\1 \"Quarn ${VERSION}\" " versioned "${page}")
if(versioned STREQUAL page)
  message(FATAL_ERROR "man/quarn.6 has no title line \".TH QUARN 6 DATE Quarn ...\" to put the version on")
endif()
write_if_changed(${OUTPUT_DIR}/quarn.6 "${versioned}")
