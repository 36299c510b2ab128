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
