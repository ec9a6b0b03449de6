# make uninstall: removes what `make install` put in place, for the same
# PREFIX and DESTDIR. The list is what the build installs now, staged in a
# scratch folder, so it needs no record of an earlier install.
#   cmake -DBUILD=build -DPREFIX=/usr/local [-DDESTDIR=...] -P cmake/uninstall.cmake
if(NOT BUILD OR NOT PREFIX)
    message(FATAL_ERROR "usage: cmake -DBUILD=DIR -DPREFIX=DIR [-DDESTDIR=DIR] -P uninstall.cmake")
endif()
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
set(stage ${BUILD}/uninstall-stage)
file(REMOVE_RECURSE ${stage})
set(ENV{DESTDIR} ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE staged)
if(NOT staged EQUAL 0)
    message(FATAL_ERROR "cannot list what ${BUILD} installs (cmake --install failed)")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
foreach(file IN LISTS installed)
    set(target "${DESTDIR}/${file}")
    if(EXISTS "${target}" OR IS_SYMLINK "${target}")
        message(STATUS "Removing ${target}")
        file(REMOVE "${target}")
    endif()
endforeach()
# The folders that are the program's own go with it, once empty.
foreach(folder share/driftbox/screenshots share/driftbox)
    file(GLOB left "${DESTDIR}${PREFIX}/${folder}/*")
    if(IS_DIRECTORY "${DESTDIR}${PREFIX}/${folder}" AND NOT left)
        file(REMOVE_RECURSE "${DESTDIR}${PREFIX}/${folder}")
    endif()
endforeach()
file(REMOVE_RECURSE ${stage})
