# Cross toolchain: 32-bit Windows, posix thread model, static runtimes.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TRIPLE}-windres)
set(CMAKE_MC_COMPILER  ${TRIPLE}-windmc)
set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Sections aligned to pages in the file, so that Wine maps images instead of
# reading them whole at every load.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--file-alignment,0x1000")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--file-alignment,0x1000")
find_program(WINE_EXE NAMES wine wine-stable PATHS /usr/lib/wine)
# Tests run through a wrapper that tells a Wine that failed to start from a
# test that failed.
if(WINE_EXE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine_test.sh ${WINE_EXE})
endif()
