# The program's file version, and the version its Windows Installer package carries.

# Reads the file version from the version information (res/Corvalin.rc), where it is written twice: the
# FILEVERSION numbers and the "FileVersion" text. Sets out_error, and leaves out_version empty, when the two
# disagree or one is missing.
function(corvalin_read_file_version rc_file out_version out_error)
  file(STRINGS ${rc_file} numbers_line REGEX "^[ \t]*FILEVERSION[ \t]")
  file(STRINGS ${rc_file} text_line REGEX "VALUE[ \t]+\"FileVersion\"")
  set(${out_version} "" PARENT_SCOPE)
  if(NOT numbers_line MATCHES "FILEVERSION[ \t]+([0-9]+)[ \t]*,[ \t]*([0-9]+)[ \t]*,[ \t]*([0-9]+)[ \t]*,[ \t]*([0-9]+)")
    set(${out_error} "${rc_file} has no FILEVERSION a,b,c,d line" PARENT_SCOPE)
    return()
  endif()
  set(from_numbers "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${CMAKE_MATCH_4}")
  if(NOT text_line MATCHES "\"FileVersion\"[ \t]*,[ \t]*\"([^\"]*)\"")
    set(${out_error} "${rc_file} has no VALUE \"FileVersion\" line" PARENT_SCOPE)
    return()
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL from_numbers)
    set(${out_error}
        "${rc_file}: FILEVERSION ${from_numbers} and \"FileVersion\" \"${CMAKE_MATCH_1}\" disagree" PARENT_SCOPE)
    return()
  endif()
  set(${out_version} ${from_numbers} PARENT_SCOPE)
  set(${out_error} "" PARENT_SCOPE)
endfunction()

# Maps a file version A.B.C.D to the package's ProductVersion (A-2000).B.(C*2048+D); 2024.2.8.1900 gives
# 24.2.18284. Windows Installer allows at most 255.255.65535 and ignores a fourth field when it compares
# versions, so the file version cannot be used as it is. For A in 2000..2255, B <= 255, C <= 31 and
# D <= 2047 every file version gets a product version of its own, in the same order as the releases.
# Outside those bounds out_error says why, and out_version is empty.
function(corvalin_msi_version file_version out_version out_error)
  set(${out_version} "" PARENT_SCOPE)
  if(NOT file_version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    set(${out_error} "file version \"${file_version}\" is not four numbers A.B.C.D" PARENT_SCOPE)
    return()
  endif()
  set(outside "file version ${file_version} has no MSI product version: it needs A in 2000..2255, B <= 255, \
C <= 31 and D <= 2047")
  foreach(i 1 2 3 4)
    # Too many digits for a field would overflow the arithmetic below, and is out of bounds anyway.
    string(LENGTH "${CMAKE_MATCH_${i}}" digits)
    if(digits GREATER 9)
      set(${out_error} "${outside}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  math(EXPR a "${CMAKE_MATCH_1}")
  math(EXPR b "${CMAKE_MATCH_2}")
  math(EXPR c "${CMAKE_MATCH_3}")
  math(EXPR d "${CMAKE_MATCH_4}")
  if(a LESS 2000 OR a GREATER 2255 OR b GREATER 255 OR c GREATER 31 OR d GREATER 2047)
    set(${out_error} "${outside}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR major "${a} - 2000")
  math(EXPR build "${c} * 2048 + ${d}")
  set(${out_version} "${major}.${b}.${build}" PARENT_SCOPE)
  set(${out_error} "" PARENT_SCOPE)
endfunction()
