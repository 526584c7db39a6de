# What an installation holds, and the Debian package made from it
# (cpack -G DEB in the build directory, or the `package` target).
#   ${KASTELLON_INSTALL_BINDIR}/kastellon          the game's command
#   ${KASTELLON_INSTALL_DATADIR}/                  Bilder/ and sound*.wav (tools/assetgen)
#   ${KASTELLON_INSTALL_DATADIR}/demos/            the shipped demo
#   share/applications/kastellon.desktop           the desktop entry
#   share/icons/hicolor/scalable/apps/kastellon.svg
#   share/metainfo/org.kastellon.Kastellon.metainfo.xml  the AppStream description
#   share/man/man6/kastellon.6.gz                  the manual page
#   share/doc/kastellon/copyright                  the licence
#   share/doc/kastellon/changelog.gz               what each version brought (from NEWS.md)

# The command is installed in lower case, as commands are; the build tree's
# Kastellon keeps its name.
install(PROGRAMS $<TARGET_FILE:Kastellon> DESTINATION ${KASTELLON_INSTALL_BINDIR}
        RENAME kastellon)
# install(PROGRAMS) is not stripped by `cmake --install --strip` or CPack as
# targets are; it is done here.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KASTELLON_INSTALL_BINDIR}/kastellon\")
        endif()")
endif()

install(FILES data/demos/whole-game.kdemo DESTINATION ${KASTELLON_INSTALL_DATADIR}/demos)
install(FILES data/kastellon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/kastellon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/org.kastellon.Kastellon.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kastellon RENAME copyright)

# Manual pages are installed compressed, reproducibly (no name or time in the
# gzip header).
find_program(KASTELLON_GZIP gzip)
if(KASTELLON_GZIP)
    set(KASTELLON_MAN_PAGE ${PROJECT_BINARY_DIR}/kastellon.6.gz)
    add_custom_command(OUTPUT ${KASTELLON_MAN_PAGE}
        COMMAND ${KASTELLON_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/kastellon.6 > ${KASTELLON_MAN_PAGE}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/kastellon.6
        COMMENT "Compressing the manual page")
    add_custom_target(man_page ALL DEPENDS ${KASTELLON_MAN_PAGE})
else()
    set(KASTELLON_MAN_PAGE ${PROJECT_SOURCE_DIR}/data/kastellon.6)
endif()
install(FILES ${KASTELLON_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's Maintainer, who also signs the changelog below: set it when
# you build a package of your own.
set(KASTELLON_PACKAGE_MAINTAINER "Kastellon developers <kastellon@example.org>"
    CACHE STRING "The Debian package's Maintainer field and changelog signature (Name <address>)")
# Build folders configured before the field needed an address hold the old
# default, which is replaced.
if(KASTELLON_PACKAGE_MAINTAINER STREQUAL "The Kastellon developers")
    set(KASTELLON_PACKAGE_MAINTAINER "Kastellon developers <kastellon@example.org>"
        CACHE STRING "The Debian package's Maintainer field and changelog signature (Name <address>)"
        FORCE)
endif()
if(NOT KASTELLON_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "KASTELLON_PACKAGE_MAINTAINER must read \"Name <address>\", "
                        "not \"${KASTELLON_PACKAGE_MAINTAINER}\"")
endif()

# The changelog, in Debian's format, made from NEWS.md and compressed as the
# manual page is.
set(KASTELLON_CHANGELOG ${PROJECT_BINARY_DIR}/kastellon-changelog)
add_custom_command(OUTPUT ${KASTELLON_CHANGELOG}
    COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md -DOUTPUT=${KASTELLON_CHANGELOG}
            -DPACKAGE=kastellon "-DMAINTAINER=${KASTELLON_PACKAGE_MAINTAINER}"
            -P ${PROJECT_SOURCE_DIR}/cmake/NewsToChangelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/cmake/NewsToChangelog.cmake
    COMMENT "Writing the changelog from NEWS.md"
    VERBATIM)
if(KASTELLON_GZIP)
    add_custom_command(OUTPUT ${KASTELLON_CHANGELOG}.gz
        COMMAND ${KASTELLON_GZIP} -9 -n -c ${KASTELLON_CHANGELOG} > ${KASTELLON_CHANGELOG}.gz
        DEPENDS ${KASTELLON_CHANGELOG})
    set(KASTELLON_CHANGELOG ${KASTELLON_CHANGELOG}.gz)
endif()
add_custom_target(kastellon_changelog ALL DEPENDS ${KASTELLON_CHANGELOG})
if(KASTELLON_GZIP)
    install(FILES ${KASTELLON_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kastellon
            RENAME changelog.gz)
else()
    install(FILES ${KASTELLON_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kastellon
            RENAME changelog)
endif()

# ---- The Debian package ----
# Its dependencies are read from the executable by dpkg-shlibdeps (dpkg-dev).
set(CPACK_PACKAGE_NAME kastellon)
set(CPACK_PACKAGE_VENDOR "The Kastellon developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shooting gallery in a castle panorama")
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen 2D shooting gallery in the style of the late 1990s. Pan a castle\n"
    "panorama nearly four screens wide, aim with the mouse and shoot the soldiers on\n"
    "its walls, the meerkats behind the rocks and the supply crate that sinks on a\n"
    "parachute. The pictures and sounds are drawn and synthesised by the game's own\n"
    "generator.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${KASTELLON_PACKAGE_PREFIX})
# Folders made while staging the package get these modes whatever the umask
# (a release rebuilds byte for byte; the times come from SOURCE_DATE_EPOCH).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KASTELLON_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
include(CPack)
