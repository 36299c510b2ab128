# Cross-compiling the Windows program with Debian's MinGW-w64 (the "-win32" compilers, whose
# thread model needs no winpthread DLL) and its resource compiler:
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-win -j2      # -> build-win/window/makimakin.exe
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MAKIMAKIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MAKIMAKIN_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${MAKIMAKIN_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${MAKIMAKIN_MINGW_PREFIX}-windres)
# windres runs the C preprocessor of the same compiler over resource scripts.
set(CMAKE_RC_FLAGS_INIT
    "--preprocessor=${MAKIMAKIN_MINGW_PREFIX}-gcc-win32 --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED")

set(CMAKE_FIND_ROOT_PATH /usr/${MAKIMAKIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The same bytes from any build folder at any time: no source or build path in the code,
# no link time stamp in the PE header.
string(APPEND CMAKE_CXX_FLAGS_INIT
    " -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")
