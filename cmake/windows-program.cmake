# The Windows program, cross-built from this same tree into <build>/windows by the MinGW-w64
# toolchain whenever it is installed, so that one build and one test run cover both programs.
option(MAKIMAKIN_WINDOWS "Also cross-build the Windows program when MinGW-w64 is installed" ON)
find_program(MAKIMAKIN_MINGW_CXX x86_64-w64-mingw32-g++-win32)
set(MAKIMAKIN_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
set(MAKIMAKIN_WINDOWS_EXE ${MAKIMAKIN_WINDOWS_DIR}/window/makimakin.exe)
set(MAKIMAKIN_WINDOWS_PROBE ${MAKIMAKIN_WINDOWS_DIR}/tests/window/win32/makimakin_probe.exe)
if(NOT MAKIMAKIN_WINDOWS OR NOT MAKIMAKIN_MINGW_CXX)
    message(STATUS "Windows program: not built (MAKIMAKIN_WINDOWS off, or no MinGW-w64 compiler)")
    return()
endif()

include(ExternalProject)
get_property(ico GLOBAL PROPERTY MAKIMAKIN_ICO)
ExternalProject_Add(makimakin_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${MAKIMAKIN_WINDOWS_DIR}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=Release
        -DMAKIMAKIN_ICO_SOURCE=${ico}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS makimakin_icons
    BUILD_BYPRODUCTS ${MAKIMAKIN_WINDOWS_EXE} ${MAKIMAKIN_WINDOWS_PROBE})

# The installer and the portable zip of the program (inputs from app/distribution.cmake).
find_program(MAKIMAKIN_MAKENSIS makensis REQUIRED)
find_program(MAKIMAKIN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
get_property(nsi_file GLOBAL PROPERTY MAKIMAKIN_NSI_FILE)
get_property(basename GLOBAL PROPERTY MAKIMAKIN_WINDOWS_BASENAME)
get_property(installer GLOBAL PROPERTY MAKIMAKIN_INSTALLER)
get_property(portable_zip GLOBAL PROPERTY MAKIMAKIN_PORTABLE_ZIP)
set(licence ${PROJECT_SOURCE_DIR}/LICENSE)
get_filename_component(exe_name ${MAKIMAKIN_WINDOWS_EXE} NAME)
add_custom_command(OUTPUT ${installer}
    COMMAND ${MAKIMAKIN_MAKENSIS} -V2 -INPUTCHARSET UTF8
        -DEXE_FILE=${MAKIMAKIN_WINDOWS_EXE} -DLICENSE_FILE=${licence} -DOUT_FILE=${installer}
        ${nsi_file}
    DEPENDS ${nsi_file} ${MAKIMAKIN_WINDOWS_EXE} makimakin_windows ${licence} ${ico}
        makimakin_icons
    COMMENT "Making the Windows installer"
    VERBATIM)
add_custom_command(OUTPUT ${portable_zip}
    COMMAND ${MAKIMAKIN_PYTHON3} ${PROJECT_SOURCE_DIR}/app/portablezip.py ${portable_zip}
        ${basename} ${MAKIMAKIN_WINDOWS_EXE}=${exe_name} ${licence}=LICENSE.txt
    DEPENDS ${MAKIMAKIN_WINDOWS_EXE} makimakin_windows ${licence}
        ${PROJECT_SOURCE_DIR}/app/portablezip.py
    COMMENT "Making the portable Windows zip"
    VERBATIM)
add_custom_target(makimakin_windows_distribution ALL DEPENDS ${installer} ${portable_zip})
