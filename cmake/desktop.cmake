# The desktop program: the game on the SDL host, its icons, desktop entry,
# manual page and metainfo.
if(NOT DRIFTBOX_DESKTOP)
    return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# SDL 2's word on a window's size and pixels is checked with the X server.
find_package(X11 REQUIRED)

# The desktop program's dealings with its process: options, signals,
# standard streams, the line that says why it stopped, the recording's file.
# No SDL.
file(GLOB DESKTOP_PROCESS_SOURCES CONFIGURE_DEPENDS src/hosts/desktop/*.cpp)
# A piece a system (NAME_posix.cpp) is chosen here.
list(FILTER DESKTOP_PROCESS_SOURCES EXCLUDE REGEX "_posix\\.cpp$")
if(UNIX)
    file(GLOB DESKTOP_POSIX_SOURCES CONFIGURE_DEPENDS src/hosts/desktop/*_posix.cpp)
    list(APPEND DESKTOP_PROCESS_SOURCES ${DESKTOP_POSIX_SOURCES})
endif()
add_library(driftbox_desktop_process STATIC ${DESKTOP_PROCESS_SOURCES})
target_link_libraries(driftbox_desktop_process PUBLIC driftbox_sound)
target_compile_definitions(driftbox_desktop_process PUBLIC DRIFTBOX_VERSION="${PROJECT_VERSION}")

file(GLOB SDL_SOURCES CONFIGURE_DEPENDS src/hosts/sdl/*.cpp src/hosts/sdl/gamepad/*.cpp
    src/hosts/sdl/x11/*.cpp)
add_library(driftbox_sdl STATIC ${SDL_SOURCES})
target_link_libraries(driftbox_sdl PUBLIC driftbox_machine driftbox_sound driftbox_picture
                                          driftbox_desktop_process PkgConfig::SDL2 X11::X11)

# The kept settings and records joined to the game.
add_library(driftbox_kept STATIC src/main/desktop_keeping.cpp src/main/kept_settings.cpp
    src/main/record_check.cpp src/main/record_keeper.cpp src/main/records_listing.cpp
    src/main/records_table.cpp)
target_link_libraries(driftbox_kept PUBLIC driftbox_recorded driftbox_keep driftbox_headless
                                           driftbox_desktop_process)

add_executable(driftbox src/main/desktop_main.cpp src/main/desktop_session.cpp
    src/main/headless_replay.cpp src/main/replay_file.cpp)
target_link_libraries(driftbox PRIVATE driftbox_kept driftbox_sdl)
set_target_properties(driftbox PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The installed icons are the window's own, drawn by the program at build
# time at each size of the icon theme.
include(GNUInstallDirs)
set(DRIFTBOX_ICONS)
foreach(size 16 24 32 48 64 128 256)
    set(icon ${CMAKE_BINARY_DIR}/generated/icons/${size}x${size}/driftbox.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/icons/${size}x${size}
        COMMAND make_icon ${size} ${icon}
        DEPENDS make_icon VERBATIM)
    list(APPEND DRIFTBOX_ICONS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(driftbox_icon ALL DEPENDS ${DRIFTBOX_ICONS})

install(TARGETS driftbox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/driftbox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES docs/driftbox.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The metainfo file for software centres and the screenshots it names.
include(cmake/metainfo.cmake)
