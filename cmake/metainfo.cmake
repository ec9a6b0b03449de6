# The AppStream metainfo file that lists the game in software centres, and the
# screenshots the program draws of itself at build time (make install, make deb).
#
# AppStream takes screenshots only from a web address. Where the PNGs are
# published is the publisher's to say, so the metainfo names them only when
# DRIFTBOX_SCREENSHOT_URL (a cache entry, or the environment) gives that
# address; the PNGs are installed either way, ready to be put there.
set(DRIFTBOX_SCREENSHOT_URL "$ENV{DRIFTBOX_SCREENSHOT_URL}" CACHE STRING
    "https:// address where driftbox-game.png and driftbox-title.png are published")
set(DRIFTBOX_METAINFO_ID driftbox)
# The same holds for the home page: named only when DRIFTBOX_HOMEPAGE_URL gives it.
set(DRIFTBOX_HOMEPAGE_URL "$ENV{DRIFTBOX_HOMEPAGE_URL}" CACHE STRING
    "https:// address of the game's home page, for the metainfo")

add_executable(make_screenshot tools/make_screenshot.cpp)
target_link_libraries(make_screenshot PRIVATE driftbox_game driftbox_headless driftbox_png driftbox_sdl)
set(DRIFTBOX_SCREENSHOTS ${CMAKE_BINARY_DIR}/generated/driftbox-game.png
                         ${CMAKE_BINARY_DIR}/generated/driftbox-title.png)
add_custom_command(OUTPUT ${DRIFTBOX_SCREENSHOTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND make_screenshot ${DRIFTBOX_SCREENSHOTS}
    DEPENDS make_screenshot VERBATIM
    COMMENT "Drawing the screenshots")
add_custom_target(driftbox_screenshots ALL DEPENDS ${DRIFTBOX_SCREENSHOTS})

# An address goes into XML as it is: refuse anything that is not a plain
# https address.
function(driftbox_check_url name url)
    if(NOT url MATCHES "^https://[A-Za-z0-9._~:/?#@!$()*+,;=%-]+$")
        message(FATAL_ERROR "${name} must be an https:// address "
                            "without spaces, quotes, <, > or &: '${url}'")
    endif()
endfunction()

# The home page's line of the metainfo.
function(driftbox_metainfo_url url out)
    driftbox_check_url(DRIFTBOX_HOMEPAGE_URL "${url}")
    set(${out} "  <url type=\"homepage\">${url}</url>\n" PARENT_SCOPE)
endfunction()

# The screenshots' part of the metainfo, for screenshots published at `base_url`.
function(driftbox_metainfo_screenshots base_url out)
    driftbox_check_url(DRIFTBOX_SCREENSHOT_URL "${base_url}")
    string(REGEX REPLACE "/+$" "" base_url "${base_url}")
    set(xml "  <screenshots>\n")
    string(APPEND xml "    <screenshot type=\"default\">\n"
                      "      <caption>A game in progress</caption>\n"
                      "      <image width=\"1280\" height=\"960\">${base_url}/driftbox-game.png</image>\n"
                      "    </screenshot>\n"
                      "    <screenshot>\n"
                      "      <caption>The title screen, with the keys and the settings</caption>\n"
                      "      <image width=\"1280\" height=\"960\">${base_url}/driftbox-title.png</image>\n"
                      "    </screenshot>\n"
                      "  </screenshots>\n")
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()

set(DRIFTBOX_METAINFO ${CMAKE_BINARY_DIR}/generated/${DRIFTBOX_METAINFO_ID}.metainfo.xml)
set(DRIFTBOX_METAINFO_SCREENSHOTS "")
set(DRIFTBOX_METAINFO_URL "")
if(DRIFTBOX_HOMEPAGE_URL)
    driftbox_metainfo_url("${DRIFTBOX_HOMEPAGE_URL}" DRIFTBOX_METAINFO_URL)
endif()
if(DRIFTBOX_SCREENSHOT_URL)
    driftbox_metainfo_screenshots("${DRIFTBOX_SCREENSHOT_URL}" DRIFTBOX_METAINFO_SCREENSHOTS)
endif()
configure_file(data/driftbox.metainfo.xml.in ${DRIFTBOX_METAINFO} @ONLY)

install(FILES ${DRIFTBOX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DRIFTBOX_SCREENSHOTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/driftbox/screenshots)

# make test: the desktop entry and the metainfo, with and without screenshots,
# pass the freedesktop and AppStream validators.
if(DRIFTBOX_TESTS)
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(APPSTREAMCLI appstreamcli)
    if(DESKTOP_FILE_VALIDATE AND APPSTREAMCLI)
        driftbox_metainfo_screenshots("https://screenshots.example/driftbox/"
                                      DRIFTBOX_METAINFO_SCREENSHOTS)
        driftbox_metainfo_url("https://driftbox.example/" DRIFTBOX_METAINFO_URL)
        set(with_screenshots ${CMAKE_BINARY_DIR}/generated/with-screenshots/${DRIFTBOX_METAINFO_ID}.metainfo.xml)
        configure_file(data/driftbox.metainfo.xml.in ${with_screenshots} @ONLY)
        set(check ${CMAKE_SOURCE_DIR}/tools/validate_desktop_files.sh)
        add_test(NAME DesktopEntry.PassesDesktopFileValidate
                 COMMAND ${check} desktop ${CMAKE_SOURCE_DIR}/data/driftbox.desktop)
        add_test(NAME Metainfo.PassesAppstreamValidate
                 COMMAND ${check} metainfo ${DRIFTBOX_METAINFO})
        add_test(NAME Metainfo.WithScreenshotsPassesAppstreamValidate
                 COMMAND ${check} metainfo ${with_screenshots})
    else()
        message(STATUS "Desktop entry and metainfo checks left out: they need "
                       "desktop-file-validate and appstreamcli (tools/install-deps.sh test)")
    endif()
endif()
