# The desktop program: the game on the SDL host, its icons, desktop entry,
# manual page and metainfo.
if(NOT DRIFTBOX_DESKTOP)
    return()
endif()

# SDL 2 as the system has it; a Windows build links a static SDL built for it
# from the same source (tools/build-windows.sh), so the program is one file.
if(WIN32)
    find_package(SDL2 CONFIG REQUIRED)
    set(DRIFTBOX_SDL2 SDL2::SDL2-static)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    set(DRIFTBOX_SDL2 PkgConfig::SDL2)
endif()

# The desktop program's dealings with its process: options, signals,
# standard streams, the line that says why it stopped, the recording's file.
# No SDL.
file(GLOB DESKTOP_PROCESS_SOURCES CONFIGURE_DEPENDS src/hosts/desktop/*.cpp
    src/hosts/desktop/options/*.cpp src/hosts/desktop/recording/*.cpp)
driftbox_for_this_system(DESKTOP_PROCESS_SOURCES)
add_library(driftbox_desktop_process STATIC ${DESKTOP_PROCESS_SOURCES})
target_link_libraries(driftbox_desktop_process PUBLIC driftbox_sound)
target_compile_definitions(driftbox_desktop_process PUBLIC DRIFTBOX_VERSION="${PROJECT_VERSION}")

# What only an X server needs (its visuals, Xlib drawing, the connection's
# event gate) and what only a Wayland compositor does (whether it has a
# seat) are linked where SDL may drive them; elsewhere (Windows) the host
# trusts SDL's window surface alone.
file(GLOB SDL_SOURCES CONFIGURE_DEPENDS src/hosts/sdl/*.cpp src/hosts/sdl/system/*.cpp
    src/hosts/sdl/input/*.cpp
    src/hosts/sdl/input/gamepad/*.cpp)
driftbox_for_this_system(SDL_SOURCES)
if(WIN32)
    file(GLOB WINDOW_SYSTEM_SOURCES CONFIGURE_DEPENDS src/hosts/sdl/surface_only/*.cpp)
    set(WINDOW_SYSTEM_LIBRARIES)
else()
    find_package(X11 REQUIRED)
    pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
    file(GLOB WINDOW_SYSTEM_SOURCES CONFIGURE_DEPENDS src/hosts/sdl/x11/*.cpp
        src/hosts/sdl/wayland/*.cpp)
    set(WINDOW_SYSTEM_LIBRARIES X11::X11 PkgConfig::WAYLAND_CLIENT)
endif()
add_library(driftbox_sdl STATIC ${SDL_SOURCES} ${WINDOW_SYSTEM_SOURCES})
target_link_libraries(driftbox_sdl PUBLIC driftbox_machine driftbox_sound driftbox_picture
                                          driftbox_desktop_process ${DRIFTBOX_SDL2}
                                          ${WINDOW_SYSTEM_LIBRARIES})

# The kept settings and records joined to the game.
add_library(driftbox_kept STATIC src/main/desktop/desktop_keeping.cpp src/main/records/kept_settings.cpp
    src/main/records/game_settings_text.cpp src/main/records/record_check.cpp
    src/main/records/record_keeper.cpp src/main/records/records_listing.cpp src/main/records/records_table.cpp)
target_link_libraries(driftbox_kept PUBLIC driftbox_recorded driftbox_keep driftbox_headless
                                           driftbox_desktop_process)

add_executable(driftbox src/main/desktop/desktop_main.cpp src/main/desktop/desktop_session.cpp
    src/main/replay/headless_replay.cpp src/main/replay/replay_file.cpp)
target_link_libraries(driftbox PRIVATE driftbox_kept driftbox_sdl)
set_target_properties(driftbox PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(WIN32)
    include(cmake/windows.cmake)
    return()
endif()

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
