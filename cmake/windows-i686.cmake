# engine32.exe, perft32.exe and bench32.exe for 32-bit Windows (any i686
# with SSE2, as the 32-bit Linux program).
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
set(ENGINE_BUILD_64 OFF)
