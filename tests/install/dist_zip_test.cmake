# The portable zip of `make dist`: the program as released (the built one, signed when a certificate was
# given) and the user's read-me, nothing else, at its top.
#   cmake -D ZIP=... -D EXE=<the released program> -D VERSION=<file version> -P dist_zip_test.cmake
set(scratch ${CMAKE_CURRENT_BINARY_DIR}/dist_zip_test)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${scratch} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()

file(GLOB_RECURSE contents RELATIVE ${scratch} ${scratch}/*)
list(SORT contents)
if(NOT contents STREQUAL "Corvalin.exe;ReadMe.txt")
  message(SEND_ERROR "the zip holds \"${contents}\"")
endif()

file(SHA256 ${EXE} built)
file(SHA256 ${scratch}/Corvalin.exe packed)
if(NOT packed STREQUAL built)
  message(SEND_ERROR "Corvalin.exe in the zip is not the program as released")
endif()

# Written for Notepad: every line ends with CR LF. file(READ) as text drops the CRs, so the bytes are read.
file(READ ${scratch}/ReadMe.txt hex HEX)
string(REGEX MATCHALL ".." bytes "${hex}")
list(JOIN bytes " " bytes)
string(REGEX MATCHALL "0a" line_feeds "${bytes}")
string(REGEX MATCHALL "0d" carriage_returns "${bytes}")
string(REGEX MATCHALL "0d 0a" line_ends "${bytes}")
list(LENGTH line_feeds lf)
list(LENGTH carriage_returns cr)
list(LENGTH line_ends crlf)
if(crlf EQUAL 0 OR NOT lf EQUAL crlf OR NOT cr EQUAL crlf)
  message(SEND_ERROR "ReadMe.txt has ${crlf} CR LF line ends, ${lf} LFs and ${cr} CRs")
endif()
# It names the version the user has.
file(READ ${scratch}/ReadMe.txt readme)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT readme MATCHES "^Corvalin ${version_pattern}\n")
  message(SEND_ERROR "ReadMe.txt does not start with \"Corvalin ${VERSION}\"")
endif()
file(REMOVE_RECURSE ${scratch})
