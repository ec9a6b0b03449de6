# The headless replay alone (`driftbox_replay --replay FILE --headless`, as the
# desktop program prints it), without SDL or libpng: built on request for
# where the session corpus is replayed beside the desktop program, Node.js from
# the page's build and other kinds of machine (a big-endian one).
add_executable(driftbox_replay EXCLUDE_FROM_ALL src/main/replay/replay_main.cpp
    src/main/replay/headless_replay.cpp src/main/replay/replay_file.cpp src/hosts/headless/headless_host.cpp
    src/hosts/desktop/failure_report.cpp)
target_link_libraries(driftbox_replay PRIVATE driftbox_recorded)
target_compile_definitions(driftbox_replay PRIVATE DRIFTBOX_VERSION="${PROJECT_VERSION}")
if(EMSCRIPTEN)
    # Files are Node's own, apart from the page's; the module is compiled at
    # once, from the file (this emscripten would fetch it, which Node cannot).
    set_target_properties(driftbox_replay PROPERTIES SUFFIX ".js"
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
    target_link_options(driftbox_replay PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1
        -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
elseif(CMAKE_CROSSCOMPILING)
    # One file that an emulator runs without the target's libraries.
    target_link_options(driftbox_replay PRIVATE -static)
endif()
