# The file version to MSI product version mapping: the release's own version, the bounds on both sides of
# each field, and what cannot be mapped. Run with `cmake -P`.
include(${CMAKE_CURRENT_LIST_DIR}/../../installer/msi_version.cmake)

function(expect file_version wanted)
  corvalin_msi_version("${file_version}" got error)
  if(NOT got STREQUAL wanted OR (wanted STREQUAL "" AND error STREQUAL ""))
    message(SEND_ERROR "${file_version}: got \"${got}\" (${error}), wanted \"${wanted}\"")
  endif()
endfunction()

expect(2024.2.8.1900 24.2.18284)
expect(2000.0.0.0 0.0.0)
expect(2255.255.31.2047 255.255.65535)
# Neighbours keep their order: the last build of one C and the first of the next.
expect(2024.2.8.2047 24.2.18431)
expect(2024.2.9.0 24.2.18432)

foreach(outside 1999.12.31.2047 2256.0.0.0 2024.256.0.0 2024.2.32.0 2024.2.8.2048 2024.2.8.99999999999999)
  expect(${outside} "")
endforeach()
foreach(malformed 2024.2.8 2024.2.8.1900.1 2024.2.8.19a0 "" -2024.2.8.1900)
  expect("${malformed}" "")
endforeach()

# The version information of the program itself: both of its spellings are read, and must agree.
set(rc ${CMAKE_CURRENT_LIST_DIR}/../../res/Corvalin.rc)
corvalin_read_file_version(${rc} version error)
if(error OR NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(SEND_ERROR "res/Corvalin.rc: \"${version}\" (${error})")
endif()

set(scratch ${CMAKE_CURRENT_BINARY_DIR}/msi_version_test.rc)
file(WRITE ${scratch} "FILEVERSION 2024,2,8,1900\n    VALUE \"FileVersion\", \"2024.2.9.1900\"\n")
corvalin_read_file_version(${scratch} version error)
if(NOT version STREQUAL "" OR NOT error MATCHES "disagree")
  message(SEND_ERROR "disagreeing versions were taken: \"${version}\" (${error})")
endif()
file(REMOVE ${scratch})
