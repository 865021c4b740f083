# What Corvalin's Windows Installer packages are made of, for `make dist` (installer/) and for the test that
# installs them (tests/install/):
#   CORVALIN_FILE_VERSION      the program's file version, read from res/Corvalin.rc
#   CORVALIN_MSI_VERSION       its MSI product version (msi_version.cmake), empty when it has none
#   CORVALIN_VERSION_ERROR     why either could not be had, or empty
#   CORVALIN_MSI, CORVALIN_ZIP where `make dist` puts the package and the zip (unset without a version)
#   CORVALIN_UPGRADE_CODE, CORVALIN_PUBLISHER, CORVALIN_README
#   corvalin_add_msi()         builds a package, when wixl and msibuild are here (CORVALIN_CAN_PACKAGE)
include(${CMAKE_CURRENT_LIST_DIR}/msi_version.cmake)

set(corvalin_rc ${PROJECT_SOURCE_DIR}/res/Corvalin.rc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${corvalin_rc})
corvalin_read_file_version(${corvalin_rc} CORVALIN_FILE_VERSION CORVALIN_VERSION_ERROR)
set(CORVALIN_MSI_VERSION "")
if(NOT CORVALIN_VERSION_ERROR)
  corvalin_msi_version(${CORVALIN_FILE_VERSION} CORVALIN_MSI_VERSION CORVALIN_VERSION_ERROR)
endif()
if(NOT CORVALIN_VERSION_ERROR)
  set(CORVALIN_MSI ${CMAKE_BINARY_DIR}/dist/Corvalin-${CORVALIN_FILE_VERSION}.msi)
  set(CORVALIN_ZIP ${CMAKE_BINARY_DIR}/dist/Corvalin-${CORVALIN_FILE_VERSION}-portable.zip)
endif()

# Never change it: Windows Installer knows every package of Corvalin by it, and a newer one replaces the
# one installed.
set(CORVALIN_UPGRADE_CODE 22B79357-3E9D-44F9-A95C-9B43895CFCBC)
set(CORVALIN_PUBLISHER "Corvalin Project")

# The user's read-me, in the zip and beside the installed program; Notepad wants CR LF.
set(CORVALIN_README ${CMAKE_BINARY_DIR}/installer/ReadMe.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ReadMe.txt.in ${CORVALIN_README} @ONLY NEWLINE_STYLE CRLF)

# The program as it is released, in the package and the zip: the built one, signed with Authenticode when a
# certificate is given (installer/sign.sh reads SIGN_CERT and SIGN_KEY, or SIGN_PKCS12 and SIGN_PASSWORD, from
# the environment). The settings are looked at on every build and say in one line whether the release is
# signed; when they change, everything signed is made again.
set(CORVALIN_SIGN ${PROJECT_SOURCE_DIR}/installer/sign.sh)
set(CORVALIN_RELEASE_EXE ${CMAKE_BINARY_DIR}/release/Corvalin.exe)
set(CORVALIN_SIGNING_STAMP ${CMAKE_BINARY_DIR}/release/signing-settings)
add_custom_target(corvalin_signing_settings
  COMMAND bash ${CORVALIN_SIGN} settings ${CORVALIN_SIGNING_STAMP}
  BYPRODUCTS ${CORVALIN_SIGNING_STAMP}
  VERBATIM)
add_custom_command(OUTPUT ${CORVALIN_RELEASE_EXE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Corvalin> ${CORVALIN_RELEASE_EXE}.part
  COMMAND bash ${CORVALIN_SIGN} file ${CORVALIN_RELEASE_EXE}.part
  COMMAND ${CMAKE_COMMAND} -E rename ${CORVALIN_RELEASE_EXE}.part ${CORVALIN_RELEASE_EXE}
  DEPENDS Corvalin ${CORVALIN_SIGNING_STAMP} corvalin_signing_settings ${CORVALIN_SIGN}
  COMMENT "The program as released: ${CORVALIN_RELEASE_EXE}"
  VERBATIM)
add_custom_target(corvalin_release_exe DEPENDS ${CORVALIN_RELEASE_EXE})
# What the targets of other folders name to be made after these, and remade when they change.
set(CORVALIN_RELEASE_DEPENDS corvalin_release_exe corvalin_signing_settings ${CORVALIN_RELEASE_EXE}
    ${CORVALIN_SIGNING_STAMP} ${CORVALIN_SIGN})

# Debian's wixl builds the package, and msitools' msibuild adds what wixl cannot write. On Linux they are
# part of the build (scripts/install-deps.sh installs them); elsewhere there may be no `make dist`.
find_program(CORVALIN_WIXL wixl)
find_program(CORVALIN_MSIBUILD msibuild)
set(CORVALIN_CAN_PACKAGE FALSE)
if(CORVALIN_WIXL AND CORVALIN_MSIBUILD)
  set(CORVALIN_CAN_PACKAGE TRUE)
elseif(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR "wixl and msibuild (Debian packages wixl and msitools) are needed to build the installer;"
                      " scripts/install-deps.sh installs them")
else()
  message(STATUS "No wixl and msibuild: no installer package (`dist` target)")
endif()

# Builds the package `output` of the program for this MSI product version, and a target that stands for it.
function(corvalin_add_msi target output msi_version)
  # One product code per version: a package is never installed beside another of its own version.
  string(UUID product_code NAMESPACE ${CORVALIN_UPGRADE_CODE} NAME ${msi_version} TYPE SHA1 UPPER)
  set(wxs ${PROJECT_SOURCE_DIR}/installer/Corvalin.wxs)
  set(icon ${PROJECT_SOURCE_DIR}/res/Corvalin.ico)
  # wixl has no RemoveFile element: the result file that a run may leave goes on uninstall with this row.
  set(remove_result_file "INSERT INTO RemoveFile (FileKey, Component_, FileName, DirProperty, InstallMode) \
VALUES ('RemoveResultFile', 'Program', 'Corvalin.out', 'INSTALLFOLDER', 2)")
  get_filename_component(folder ${output} DIRECTORY)
  # wixl finds a file only by a path relative to its working folder: the files go into one folder first.
  set(files ${CMAKE_CURRENT_BINARY_DIR}/${target}-files)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder} ${files}
    COMMAND ${CMAKE_COMMAND} -E copy ${CORVALIN_RELEASE_EXE} ${CORVALIN_README} ${icon} ${files}
    COMMAND ${CMAKE_COMMAND} -E chdir ${files} ${CORVALIN_WIXL} --arch x64 -o ${output}.part
            -D ProductVersion=${msi_version} -D ProductCode=${product_code}
            -D UpgradeCode=${CORVALIN_UPGRADE_CODE} -D Publisher=${CORVALIN_PUBLISHER}
            -D ExeFile=Corvalin.exe -D ReadMeFile=ReadMe.txt -D IconFile=Corvalin.ico
            ${wxs}
    COMMAND ${CORVALIN_MSIBUILD} ${output}.part -q ${remove_result_file}
    COMMAND bash ${CORVALIN_SIGN} file ${output}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.part ${output}
    DEPENDS ${wxs} ${icon} ${CORVALIN_README} ${CORVALIN_RELEASE_DEPENDS}
    COMMENT "Building ${output} (MSI version ${msi_version})"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${output})
endfunction()
