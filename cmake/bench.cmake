# Built on request only: `make bench`'s probe, `make soak`'s long runs and
# `make fuzz`'s fuzzers.

# The desktop bench's probe types through XTEST (libxtst-dev, installed by
# `tools/install-deps.sh bench`).
if(DRIFTBOX_DESKTOP AND NOT WIN32)
    pkg_check_modules(BENCH_X11 QUIET IMPORTED_TARGET xtst x11)
    if(BENCH_X11_FOUND)
        file(GLOB BENCH_PROBE_SOURCES CONFIGURE_DEPENDS bench/probe/*.cpp)
        add_executable(driftbox_bench EXCLUDE_FROM_ALL ${BENCH_PROBE_SOURCES})
        target_include_directories(driftbox_bench PRIVATE tests)
        target_link_libraries(driftbox_bench PRIVATE driftbox_recorded driftbox_sdl
                                                     driftbox_headless PkgConfig::BENCH_X11)
    endif()
endif()
# The least SDL program that shows a picture, timed on the screen beside the
# game (the Windows build makes one of its own).
if(DRIFTBOX_DESKTOP)
    add_executable(driftbox_minimal_window EXCLUDE_FROM_ALL bench/minimal/minimal_window.cpp)
    target_link_libraries(driftbox_minimal_window PRIVATE ${DRIFTBOX_SDL2})
    set_target_properties(driftbox_minimal_window PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    if(WIN32)
        set_target_properties(driftbox_minimal_window PROPERTIES WIN32_EXECUTABLE ON)
        target_link_options(driftbox_minimal_window PRIVATE -static -static-libgcc
                                                            -static-libstdc++)
    endif()
endif()

if(NOT EMSCRIPTEN)
    add_executable(driftbox_soak EXCLUDE_FROM_ALL bench/soak.cpp)
    target_include_directories(driftbox_soak PRIVATE tests)
    target_link_libraries(driftbox_soak PRIVATE driftbox_game driftbox_headless)
    add_executable(driftbox_poll_twin_soak EXCLUDE_FROM_ALL bench/poll_twin_soak.cpp)
    target_include_directories(driftbox_poll_twin_soak PRIVATE tests)
    target_link_libraries(driftbox_poll_twin_soak PRIVATE driftbox_game driftbox_headless)
endif()

if(DRIFTBOX_FUZZ)
    foreach(fuzzer key_script_fuzzer session_reader_fuzzer)
        add_executable(${fuzzer} tests/fuzz/${fuzzer}.cpp)
        target_link_libraries(${fuzzer} PRIVATE driftbox_recorded driftbox_headless)
        target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    endforeach()
endif()
