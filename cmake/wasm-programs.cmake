# What the WebAssembly build adds to the programs (cmake/wasm.cmake):
#
# - the Node programs engine.js and the tools' (perft.js, bench.js,
#   book_subset.js), each run by node with the host of web/src/node-host.js,
#   and beside them the two files of that host that are loaded at run time;
# - quarn-web.mjs, the engine for a web worker, whose input comes through a
#   shared ring (cross-origin-isolated pages), and quarn-web-async.mjs, the
#   same with Asyncify, whose input comes in messages (all other pages);
# - book.bin, the opening book of both.
set(web_source ${CMAKE_SOURCE_DIR}/web/src)
set(host_sources ${CMAKE_SOURCE_DIR}/platform/wasm.js)

set(node_programs ${ENGINE_NAME_64})
foreach(tool_source ${TOOL_SOURCES})
  get_filename_component(tool ${tool_source} NAME_WE)
  list(APPEND node_programs ${tool})
endforeach()
foreach(program ${node_programs})
  # Node's own fetch breaks the asynchronous loading of the .wasm.
  target_link_options(${program} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
    --pre-js ${web_source}/node-host.js)
  set_target_properties(${program} PROPERTIES LINK_DEPENDS "${host_sources};${web_source}/node-host.js")
endforeach()
foreach(file ring.mjs stdin-reader.mjs)
  configure_file(${web_source}/${file} ${ENGINE_PROGRAM_DIR}/${file} COPYONLY)
endforeach()

# The worker calls main itself, so that it learns when main returns, also
# after the Asyncify build has waited in it, and writes the opening book
# into the memory file system first.
set(web_flags -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_ES6=1 -sFORCE_FILESYSTEM=1 -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=_main -sEXPORTED_RUNTIME_METHODS=ccall,FS)
add_executable(quarn-web protocol/main.cpp)
add_executable(quarn-web-async protocol/main.cpp)
# The unwound stack of a search at its deepest ply fits with room to spare.
target_link_options(quarn-web-async PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576
  "-sASYNCIFY_IMPORTS=['Host_Read','Host_Input_Waiting','Host_Wait_Input']")
foreach(program quarn-web quarn-web-async)
  target_compile_options(${program} PRIVATE ${WARNINGS} -fno-exceptions -fno-rtti)
  target_link_libraries(${program} PRIVATE engine_core)
  target_link_options(${program} PRIVATE ${web_flags})
  set_target_properties(${program} PROPERTIES SUFFIX .mjs LINK_DEPENDS "${host_sources}")
endforeach()

# The opening book of the page and the npm package: the start of Debian's
# book (package gnuchess-book), cut by this build's book_subset under node
# (the same bytes as build/book_subset's). The moves of weight 100 or more,
# up to 24 plies, where that weight has ended every line: 2,426 entries,
# 38,816 bytes (25 kB gzip). Played against the full book's moves, a level
# then plays its first 5.5 moves from it on average (10.2 from the whole
# 2.9 MB book); 12 plies at weight 20, 103 kB, give 5.4, and at weight 50,
# 51 kB, 5.0: a weight that cuts the rare lines buys more moves a byte than
# fewer plies do.
set(system_book /usr/share/games/gnuchess/book.bin)
if(NOT EXISTS ${system_book})
  message(FATAL_ERROR "The page's opening book is cut from ${system_book}: apt-get install gnuchess-book")
endif()
find_program(ENGINE_NODE node REQUIRED)
add_custom_command(OUTPUT ${ENGINE_PROGRAM_DIR}/book.bin
  COMMAND ${ENGINE_NODE} $<TARGET_FILE:book_subset> ${system_book} 24 100 ${ENGINE_PROGRAM_DIR}/book.bin
  DEPENDS book_subset ${system_book} VERBATIM)
add_custom_target(web_book ALL DEPENDS ${ENGINE_PROGRAM_DIR}/book.bin)
