# Windows programs from Debian's MinGW-w64 for the triplet MINGW_TRIPLET. The
# win32 thread model needs no threading DLL, and with everything else linked
# statically the programs need only the DLLs that every Windows has. No link
# time in the header, so that every build gives the same bytes.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-win32)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(ENGINE_LINK_FLAGS -static -Wl,--no-insert-timestamp)
