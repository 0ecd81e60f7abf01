# The WebAssembly programs from Debian's emscripten: engine.js, perft.js and
# bench.js for Node, and the engine's two builds for web pages
# (cmake/wasm-programs.cmake). Link-time optimisation by hand: CMake's check
# does not offer it under emscripten.
find_program(ENGINE_EMCC emcc REQUIRED)
get_filename_component(ENGINE_EMSCRIPTEN_ROOT ${ENGINE_EMCC} REALPATH)
get_filename_component(ENGINE_EMSCRIPTEN_ROOT ${ENGINE_EMSCRIPTEN_ROOT} DIRECTORY)
include(${ENGINE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(ENGINE_FLAGS_64 -flto)
# The Hash option grows the memory; the programs end when main returns.
set(ENGINE_LINK_FLAGS -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 --js-library ${CMAKE_CURRENT_LIST_DIR}/../platform/wasm.js)
set(ENGINE_NAME_64 engine)
set(ENGINE_BUILD_32 OFF)
