# The Windows program, cross-built with MinGW-w64 (tools/build-windows.sh):
# one driftbox.exe with SDL, the C++ library and GCC's runtime linked in, of
# the GUI subsystem (no console opens for a double click), with its icon,
# version and manifest; and the zip a player downloads.
target_compile_definitions(driftbox_sdl PUBLIC SDL_MAIN_HANDLED)
set_target_properties(driftbox PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(driftbox PRIVATE -static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
target_link_libraries(driftbox PRIVATE winmm)
target_link_libraries(driftbox_desktop_process PUBLIC shell32)

# The icon, drawn from the wall tiles by a native make_icon.
set(DRIFTBOX_ICON_TOOL "" CACHE FILEPATH "A make_icon built for this machine")
if(NOT DRIFTBOX_ICON_TOOL)
    message(FATAL_ERROR "The Windows build needs -DDRIFTBOX_ICON_TOOL=/path/to/a/native/make_icon")
endif()
set(DRIFTBOX_ICO ${CMAKE_BINARY_DIR}/generated/driftbox.ico)
add_custom_command(OUTPUT ${DRIFTBOX_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${DRIFTBOX_ICON_TOOL} ico ${DRIFTBOX_ICO}
    DEPENDS ${DRIFTBOX_ICON_TOOL} VERBATIM)
set(DRIFTBOX_MANIFEST ${CMAKE_BINARY_DIR}/generated/driftbox.manifest)
configure_file(data/windows/driftbox.manifest.in ${DRIFTBOX_MANIFEST} @ONLY)
configure_file(data/windows/driftbox.rc.in ${CMAKE_BINARY_DIR}/generated/driftbox.rc @ONLY)
enable_language(RC)
target_sources(driftbox PRIVATE ${CMAKE_BINARY_DIR}/generated/driftbox.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/driftbox.rc PROPERTIES
    OBJECT_DEPENDS "${DRIFTBOX_ICO};${DRIFTBOX_MANIFEST}")

# The zip: the program, a README for players and the licences, with the
# line ends that every Windows editor shows.
set(DRIFTBOX_SDL2_LICENSE "" CACHE FILEPATH "The licence of the SDL source the program links")
set(DRIFTBOX_SPLEEN_LICENSE "/usr/share/doc/fonts-spleen/copyright" CACHE FILEPATH
    "The licence of the Spleen font compiled in")
set(ZIP_NAME driftbox-${PROJECT_VERSION}-windows-x64)
set(ZIP_DIR ${CMAKE_BINARY_DIR}/zip/${ZIP_NAME})
# Text files with Windows' line ends (CRLF), as every editor there shows them.
function(driftbox_windows_text from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${to} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
endfunction()
if(NOT DRIFTBOX_SDL2_LICENSE)
    message(FATAL_ERROR "The Windows build needs -DDRIFTBOX_SDL2_LICENSE=/path/to/SDL/LICENSE.txt")
endif()
driftbox_windows_text(${CMAKE_SOURCE_DIR}/data/windows/README.txt ${ZIP_DIR}/README.txt)
driftbox_windows_text(${CMAKE_SOURCE_DIR}/data/windows/LICENCE.txt ${ZIP_DIR}/LICENCE.txt)
driftbox_windows_text(${DRIFTBOX_SPLEEN_LICENSE} ${ZIP_DIR}/LICENCE-Spleen.txt)
driftbox_windows_text(${DRIFTBOX_SDL2_LICENSE} ${ZIP_DIR}/LICENCE-SDL.txt)
set(ZIP_FILE ${CMAKE_BINARY_DIR}/${ZIP_NAME}.zip)
add_custom_command(OUTPUT ${ZIP_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:driftbox> ${ZIP_DIR}/driftbox.exe
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZIP_FILE}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP_FILE} --format=zip ${ZIP_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
    DEPENDS driftbox VERBATIM)
add_custom_target(driftbox_zip ALL DEPENDS ${ZIP_FILE})
