# engine-arm64, perft and bench for 64-bit ARM Linux (Android too): one
# static, position-independent file that needs no library of the system.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# -static-libstdc++ would bring the shared C library back in.
set(ENGINE_LINK_FLAGS -static-pie)
# char is unsigned on ARM; signed as on x86, so that every byte of input
# compares as it does in the x86 programs.
set(ENGINE_FLAGS_64 -fsigned-char)
set(ENGINE_NAME_64 engine-arm64)
set(ENGINE_BUILD_32 OFF)
