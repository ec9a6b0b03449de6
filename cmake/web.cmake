# The browser build (emcmake): the game on the web host, the speaker's own
# module for the audio thread, and the page around them.
if(NOT EMSCRIPTEN)
    return()
endif()

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/hosts/web/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/browser_keys\\.cpp$")
list(APPEND WEB_SOURCES src/main/web/web_main.cpp src/main/web/web_session.cpp src/main/web/web_keeping.cpp
    src/main/records/game_settings_text.cpp src/main/records/record_check.cpp
    src/main/records/record_keeper.cpp src/hosts/headless/headless_host.cpp)
add_executable(driftbox_web ${WEB_SOURCES})
target_link_libraries(driftbox_web PRIVATE driftbox_recorded driftbox_browser_keys driftbox_sound
                                           driftbox_picture)
target_compile_definitions(driftbox_web PRIVATE DRIFTBOX_VERSION="${PROJECT_VERSION}")
set_target_properties(driftbox_web PROPERTIES
    OUTPUT_NAME driftbox SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The game's waits run 300 calls deep; Asyncify's default 4 KB stack for
# them overflows without a word. Every run of the program on the page is
# an instance of its own (createDriftbox), so each starts afresh.
target_link_options(driftbox_web PRIVATE -fexceptions
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web
    -sMODULARIZE=1 -sEXPORT_NAME=createDriftbox)
# Asyncify readies every function that might be on the stack at a wait for
# unwinding, which costs code; one that calls through an exception's invoke
# wrapper or a virtual call counts as one. Reading and writing a session's
# text, its landings' checks and a replay's status line never wait.
set(WEB_NEVER_WAITS
    "driftbox::platform::read_session*" "driftbox::platform::LineFields::*"
    "driftbox::platform::(anonymous namespace)::SessionParser::*"
    "driftbox::platform::(anonymous namespace)::differences*"
    "driftbox::platform::write_session_*" "driftbox::platform::SessionWriter::*"
    "driftbox::platform::ReplayRecorder::*" "driftbox::platform::SessionPlayer::diverged*"
    "driftbox::platform::SessionPlayer::check_end*" "driftbox::platform::check_text*"
    "driftbox::platform::key_name*" "driftbox::platform::key_from_name*"
    "driftbox::session_start_of*" "driftbox::RecordKeeper::*" "driftbox::GameWatch::*"
    "driftbox::(anonymous namespace)::SteeredReplay::show*")
list(JOIN WEB_NEVER_WAITS "\",\n\"" WEB_NEVER_WAITS_LIST)
set(WEB_NEVER_WAITS_FILE ${CMAKE_BINARY_DIR}/never_waits.json)
file(WRITE ${WEB_NEVER_WAITS_FILE} "[\"${WEB_NEVER_WAITS_LIST}\"]\n")
target_link_options(driftbox_web PRIVATE -sASYNCIFY_REMOVE=@${WEB_NEVER_WAITS_FILE})
set_property(TARGET driftbox_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web.cmake)

# The speaker's synth for the audio thread: a small module of its own, with
# no JavaScript runtime, no Asyncify and no exceptions.
add_executable(driftbox_speaker src/main/web/speaker_worklet_main.cpp
    src/sound/band_limited_square.cpp src/sound/speaker_cone.cpp
    src/sound/speaker_feed.cpp src/sound/speaker_synth.cpp src/machine/tone.cpp
    src/sound/tone_samples.cpp)
target_include_directories(driftbox_speaker PRIVATE src)
target_compile_options(driftbox_speaker PRIVATE -fno-exceptions)
set_target_properties(driftbox_speaker PROPERTIES SUFFIX ".wasm"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(driftbox_speaker PRIVATE -fno-exceptions -sSTANDALONE_WASM --no-entry
    -sINITIAL_MEMORY=1048576 -sTOTAL_STACK=65536 -sALLOW_MEMORY_GROWTH=1)

# The manifest's icons, drawn by a native make_icon.
set(DRIFTBOX_ICON_TOOL "" CACHE FILEPATH "A make_icon built for this machine")
if(NOT DRIFTBOX_ICON_TOOL)
    message(FATAL_ERROR "The browser build needs -DDRIFTBOX_ICON_TOOL=/path/to/a/native/make_icon")
endif()
set(WEB_ICONS)
foreach(size 192 512)
    set(icon ${CMAKE_BINARY_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${DRIFTBOX_ICON_TOOL} ${size} ${icon}
        DEPENDS ${DRIFTBOX_ICON_TOOL} VERBATIM)
    list(APPEND WEB_ICONS ${icon})
endforeach()
add_custom_target(driftbox_web_icons ALL DEPENDS ${WEB_ICONS})

# The site: the page, its scripts, the two modules and the icons, with the
# program's files named for digests of their contents and compressed beside
# (tools/make-site.mjs), its scripts minified by esbuild; build-web/site/ is
# all a server needs.
file(GLOB WEB_PAGE_SCRIPTS CONFIGURE_DEPENDS src/hosts/web/page/*.js)
set(WEB_PAGE_FILES src/hosts/web/index.html src/hosts/web/sw.js src/hosts/web/manifest.webmanifest
                   src/hosts/web/speaker_worklet.js src/hosts/web/speaker_wasm.js ${WEB_PAGE_SCRIPTS})
list(TRANSFORM WEB_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/ REGEX "^src/")
if(NOT NODE_JS_EXECUTABLE)
    find_program(NODE_JS_EXECUTABLE NAMES nodejs node REQUIRED)
endif()
find_program(DRIFTBOX_ESBUILD esbuild REQUIRED)
set(WEB_SITE_STAMP ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${WEB_SITE_STAMP}
    COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-site.mjs --minify=${DRIFTBOX_ESBUILD}
            ${CMAKE_BINARY_DIR}/site
            ${WEB_PAGE_FILES} $<TARGET_FILE_DIR:driftbox_web>/driftbox.js
            $<TARGET_FILE_DIR:driftbox_web>/driftbox.wasm $<TARGET_FILE:driftbox_speaker> ${WEB_ICONS}
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_SITE_STAMP}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-site.mjs ${WEB_PAGE_FILES} driftbox_web driftbox_speaker
            ${WEB_ICONS}
    COMMENT "The site, in ${CMAKE_BINARY_DIR}/site" VERBATIM)
add_custom_target(driftbox_site ALL DEPENDS ${WEB_SITE_STAMP})
