# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# The posix thread model is the one whose libstdc++ has std::thread, std::mutex and
# std::condition_variable, which the core uses.
#   cmake -S . -B build-windows-core -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQRT_GUI=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QRT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QRT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QRT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QRT_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QRT_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QRT_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot (and any prefix a caller adds, such as
# a Qt built for Windows); programs such as the compilers come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QRT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run on the build machine under Wine (ctest, add_test and gtest discovery).
find_program(QRT_WINE NAMES wine wine64)
if(QRT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QRT_WINE})
endif()
