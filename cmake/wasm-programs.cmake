# What the WebAssembly build adds to the programs (cmake/wasm.cmake):
#
# - the Node programs engine.js, perft.js and bench.js, each run by node with
#   the host of web/src/node-host.js, and beside them the two files of that
#   host that are loaded at run time;
# - quarn-web.mjs, the engine for a web worker, whose input comes through a
#   shared ring (cross-origin-isolated pages), and quarn-web-async.mjs, the
#   same with Asyncify, whose input comes in messages (all other pages).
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
# after the Asyncify build has waited in it.
set(web_flags -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_ES6=1 -sFILESYSTEM=0 -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=_main -sEXPORTED_RUNTIME_METHODS=ccall)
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
