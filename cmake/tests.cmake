# The test suite: unit tests, the fuzzers' timed runs, end-to-end tests of
# the desktop program in a real window, its installation and the page.
if(NOT DRIFTBOX_TESTS)
    return()
endif()

find_package(GTest REQUIRED)
include(GoogleTest)
# The unit tests mirror src/: tests/unit/machine, tests/unit/sound, ... and
# tests/unit/game for the game's folders.
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
# The out-of-memory tests are a program of their own (below); the kept
# records' tests need the desktop program's pieces.
list(FILTER TEST_SOURCES EXCLUDE REGEX "tests/unit/main/out_of_memory_test\\.cpp$")
if(NOT DRIFTBOX_DESKTOP)
    list(FILTER TEST_SOURCES EXCLUDE REGEX "tests/unit/main/")
endif()
add_executable(driftbox_tests ${TEST_SOURCES})
target_include_directories(driftbox_tests PRIVATE tests)
# Recorded sessions the tests replay, in the source tree.
target_compile_definitions(driftbox_tests PRIVATE DRIFTBOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(driftbox_tests PRIVATE driftbox_recorded driftbox_headless driftbox_png driftbox_sound
                                             driftbox_picture driftbox_browser_keys
                                             driftbox_keep GTest::gtest_main)
if(DRIFTBOX_DESKTOP)
    target_link_libraries(driftbox_tests PRIVATE driftbox_sdl driftbox_desktop_process driftbox_kept)
    target_compile_definitions(driftbox_tests PRIVATE DRIFTBOX_HAVE_SDL=1)
endif()
gtest_discover_tests(driftbox_tests DISCOVERY_TIMEOUT 60)

# The folders of src/ point one way: each uses only those it may.
add_test(NAME SourceLayers.EachFolderUsesOnlyTheFoldersItMay
         COMMAND ${CMAKE_SOURCE_DIR}/tools/check_layers.sh)

# tools/install-deps.sh waits for another package manager's lock.
add_test(NAME InstallDeps.WaitsWhileAnotherPackageManagerHoldsALock
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package_locks_test.sh
                 ${CMAKE_BINARY_DIR}/package-locks-test)

# `make serve`'s local server, with Node's own test runner.
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE)
    add_test(NAME ServeWeb.ServesOnlyItsFolderAndSaysWhyItCannotStart
             COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_SOURCE_DIR}/tests/serve/serve_test.mjs)
    add_test(NAME WebSite.NamesFilesForTheirContentsAndCompressesThem
             COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_SOURCE_DIR}/tests/serve/site_test.mjs)
else()
    message(STATUS "The local server's test left out: it needs Node.js (tools/install-deps.sh test)")
endif()

if(DRIFTBOX_BROWSER_TEST)
    find_program(NODE_EXECUTABLE node REQUIRED)
    set(DRIFTBOX_WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web CACHE PATH
        "The browser build whose site the browser tests open")
    add_test(NAME BrowserPage.PlaysInHeadlessChromium
             COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/browser/browser_test.mjs
                     ${DRIFTBOX_WEB_BUILD})
    set_tests_properties(BrowserPage.PlaysInHeadlessChromium PROPERTIES TIMEOUT 180)
    add_test(NAME BrowserPage.FitsTouchScreensOfFourSizes
             COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/browser/screens_test.mjs
                     ${DRIFTBOX_WEB_BUILD})
    set_tests_properties(BrowserPage.FitsTouchScreensOfFourSizes PROPERTIES TIMEOUT 180)
    set(DRIFTBOX_DESKTOP_REPLAYER "")
    if(DRIFTBOX_DESKTOP)
        set(DRIFTBOX_DESKTOP_REPLAYER $<TARGET_FILE:driftbox>)
    endif()
    add_test(NAME BrowserPage.OffersTheSessionAndReplaysADroppedOne
             COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/browser/session_test.mjs
                     ${DRIFTBOX_WEB_BUILD} ${DRIFTBOX_DESKTOP_REPLAYER})
    set_tests_properties(BrowserPage.OffersTheSessionAndReplaysADroppedOne PROPERTIES TIMEOUT 240)
    add_test(NAME BrowserPage.SteersADroppedReplayAndTakesItOver
             COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/browser/steer_test.mjs
                     ${DRIFTBOX_WEB_BUILD} ${DRIFTBOX_DESKTOP_REPLAYER})
    set_tests_properties(BrowserPage.SteersADroppedReplayAndTakesItOver PROPERTIES TIMEOUT 180)
    add_test(NAME BrowserPage.RemembersOnThisDeviceBehindItsSwitch
             COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/browser/keep_test.mjs
                     ${DRIFTBOX_WEB_BUILD})
    set_tests_properties(BrowserPage.RemembersOnThisDeviceBehindItsSwitch PROPERTIES TIMEOUT 240)
endif()

# The key-script fuzzer, built by clang in a build of its own (`make test`
# passes it in when clang and libFuzzer are there), runs for 60 s.
set(DRIFTBOX_FUZZER "" CACHE FILEPATH "A built key_script_fuzzer for the test suite to run")
if(DRIFTBOX_FUZZER)
    add_test(NAME KeyScriptFuzzer.SixtySecondsFromTheSeeds
             COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzzer.sh ${DRIFTBOX_FUZZER} 60
                     ${CMAKE_BINARY_DIR}/fuzz-60s 1 fresh)
    set_tests_properties(KeyScriptFuzzer.SixtySecondsFromTheSeeds PROPERTIES TIMEOUT 300)
endif()
# The session reader's fuzzer, built beside it, for 30 s.
set(DRIFTBOX_SESSION_FUZZER "" CACHE FILEPATH "A built session_reader_fuzzer for the test suite")
if(DRIFTBOX_SESSION_FUZZER)
    add_test(NAME SessionReaderFuzzer.ThirtySecondsFromTheSeeds
             COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzzer.sh ${DRIFTBOX_SESSION_FUZZER} 30
                     ${CMAKE_BINARY_DIR}/session-fuzz-30s 1 fresh)
    set_tests_properties(SessionReaderFuzzer.ThirtySecondsFromTheSeeds PROPERTIES TIMEOUT 200)
endif()

# The session corpus (tests/sessions): every build replays each session in
# it exactly; the recorder of its headless sessions is built on request.
add_subdirectory(tests/sessions)

if(DRIFTBOX_DESKTOP)
    # A program of its own: its operator new fails when a test says so.
    add_executable(driftbox_out_of_memory_tests tests/unit/main/out_of_memory_test.cpp
        src/main/replay/headless_replay.cpp src/main/replay/replay_file.cpp)
    target_link_libraries(driftbox_out_of_memory_tests PRIVATE driftbox_recorded driftbox_headless
                                                               driftbox_desktop_process
                                                               GTest::gtest_main)
    target_include_directories(driftbox_out_of_memory_tests PRIVATE tests)
    gtest_discover_tests(driftbox_out_of_memory_tests DISCOVERY_TIMEOUT 60)

    add_subdirectory(tests/e2e)
    add_test(NAME Install.PutsTheProgramItsEntryIconsAndManualPageInPlace
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_BINARY_DIR}/install-test)
    set_tests_properties(Install.PutsTheProgramItsEntryIconsAndManualPageInPlace
                         PROPERTIES SKIP_RETURN_CODE 77)
endif()
