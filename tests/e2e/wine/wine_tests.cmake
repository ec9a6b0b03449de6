# The Windows program under Wine (Debian's wine64), each case on an X server
# of its own as the Linux program's are, read back and typed into the same
# way. `make test` builds build-windows/driftbox.exe and passes it in.
set(DRIFTBOX_WINDOWS_EXE "" CACHE FILEPATH "A driftbox.exe to test under Wine")
if(NOT DRIFTBOX_WINDOWS_EXE)
    message(STATUS "Wine tests left out: no DRIFTBOX_WINDOWS_EXE (make test builds one)")
    return()
endif()
find_program(WINE64_EXECUTABLE wine64 PATHS /usr/lib/wine)
find_program(WINESERVER_EXECUTABLE wineserver PATHS /usr/lib/wine)
if(NOT (WINE64_EXECUTABLE AND WINESERVER_EXECUTABLE))
    message(FATAL_ERROR "Testing ${DRIFTBOX_WINDOWS_EXE} needs Wine's wine64 and wineserver "
                        "(tools/install-deps.sh test installs them)")
endif()

# What a player downloads, looked into without Wine.
find_program(MINGW_OBJDUMP_EXECUTABLE x86_64-w64-mingw32-objdump REQUIRED)
get_filename_component(WINDOWS_BUILD ${DRIFTBOX_WINDOWS_EXE} DIRECTORY)
add_test(NAME Windows.TheZipHoldsOneProgramThatNeedsOnlyWindowsOwnLibraries
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine/windows_package.sh ${DRIFTBOX_WINDOWS_EXE}
                 ${WINDOWS_BUILD}/driftbox-${PROJECT_VERSION}-windows-x64.zip
                 ${MINGW_OBJDUMP_EXECUTABLE} ${CMAKE_CURRENT_BINARY_DIR}/windows-package)

set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(WINE_DRIFTBOX ${CMAKE_BINARY_DIR}/driftbox-wine)
set(WINE64 ${WINE64_EXECUTABLE})
set(WINESERVER ${WINESERVER_EXECUTABLE})
configure_file(${CMAKE_SOURCE_DIR}/tests/e2e/wine/wine_tools.sh.in ${WINE_DRIFTBOX} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

add_test(NAME Wine.APrefixOfTheTestsOwn
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine/make_prefix.sh ${WINE_DRIFTBOX}
                 ${WINE_PREFIX})
set_tests_properties(Wine.APrefixOfTheTestsOwn PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

# driftbox_wine_e2e(NAME SCRIPT [ARG...]): SCRIPT's first argument is the
# program under Wine, unless the script names it later itself.
function(driftbox_wine_e2e name script first)
    add_test(NAME ${name}
             COMMAND ${TIMEOUT_EXECUTABLE} --kill-after=5 200 bash ${CMAKE_SOURCE_DIR}/tests/${script}
                     ${first} $<TARGET_FILE:xwd_probe> $<TARGET_FILE:x_close_window>
                     ${DRIFTBOX_PSF_FONT} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 240 FIXTURES_REQUIRED wine_prefix
                                            RESOURCE_LOCK driftbox_e2e_window
                                            ENVIRONMENT "E2E_BEFORE=${WINE_DRIFTBOX} --stop;E2E_AFTER=${WINE_DRIFTBOX} --stop")
endfunction()

driftbox_wine_e2e(Wine.TheNoticeAndTitleArePixelForPixelThoseOfLinux e2e/wine/same_picture.sh
                  $<TARGET_FILE:driftbox> ${WINE_DRIFTBOX})
driftbox_wine_e2e(Wine.WalkThroughNoticeTitleGameAndAdvert e2e/window/walk_through.sh ${WINE_DRIFTBOX})
driftbox_wine_e2e(Wine.ClosingTheWindowDuringAGameEndsWithCodeZero e2e/window/close_window.sh
                  ${WINE_DRIFTBOX} game)
set_property(TEST Wine.ClosingTheWindowDuringAGameEndsWithCodeZero APPEND PROPERTY
             ENVIRONMENT E2E_WINDOW_MANAGER=1)

# The sessions that the tests keep: the fuzzers' seeds of every kind of file.
file(GLOB WINE_CORPUS_SESSIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/session_corpus/*)
driftbox_wine_e2e(Wine.SessionsRecordToAnyPathAndReplayAsOnLinux e2e/wine/sessions.sh
                  $<TARGET_FILE:driftbox> ${WINE_DRIFTBOX} ${WINE_CORPUS_SESSIONS})
driftbox_wine_e2e(Wine.TheGreetingSoundsItsFourTonesAsOnLinux e2e/wine/greeting_tones.sh
                  $<TARGET_FILE:driftbox> ${WINE_DRIFTBOX})

# The committed session corpus, replayed under Wine as every other build
# replays it (tests/sessions).
set(CORPUS_DIR ${CMAKE_SOURCE_DIR}/tests/sessions)
driftbox_replay_corpus(UnderWine ${WINE_DRIFTBOX})
# Wine's server is the prefix's, shared: the cases take turns with it.
set_tests_properties(SessionCorpus.ReplaysExactlyUnderWine PROPERTIES FIXTURES_REQUIRED wine_prefix
                                                                     RESOURCE_LOCK driftbox_e2e_window)
driftbox_wine_e2e(Wine.KeepsSettingsAndRecordsInTheApplicationData e2e/wine/keep.sh ${WINE_DRIFTBOX})
