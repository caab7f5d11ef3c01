# Installing the game the way Debian ships its games, and the Debian package made from that
# (bash scripts/package.sh). The sound effects and the music install from assets/sound and
# assets/music into ${DUSK_INSTALL_DATADIR}; everything else a desktop needs is here.
set(DUSK_APP_ID org.duskwander.duskwander) # the menu entry's and the software centre's name for the game
set(dist_source ${CMAKE_CURRENT_LIST_DIR})
set(dist_out ${CMAKE_BINARY_DIR}/dist)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/duskwander)
find_program(GZIP gzip REQUIRED)

# The game has no web site and no address of its own: whoever packages it names themselves, and
# may give a home page and a place where the README's screenshots (docs/screenshots) can be seen.
# Without a home page or screenshots the package and the software centre's metadata name none;
# without a maintainer CPack makes no package (scripts/package.sh names one).
set(DUSK_PACKAGE_MAINTAINER "" CACHE STRING
  "Who makes the Debian package, as \"Name <address>\": the package's Maintainer and its changelog's")
set(DUSK_HOMEPAGE "" CACHE STRING "The game's home page, for the package and the software centre (none when empty)")
set(DUSK_SCREENSHOTS_URL "" CACHE STRING
  "The address of a folder holding the README's screenshots, for the software centre (none when empty)")

# The command.
install(TARGETS duskwander RUNTIME DESTINATION ${DUSK_INSTALL_GAMESDIR})

# The menu entry, what a software centre shows, and the licence.
install(FILES ${dist_source}/${DUSK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
# The software centre's metadata, with the home page and the screenshots only where given.
file(READ ${dist_source}/${DUSK_APP_ID}.metainfo.xml.in metainfo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dist_source}/${DUSK_APP_ID}.metainfo.xml.in)
if(NOT DUSK_HOMEPAGE)
  string(REGEX REPLACE "  <url type=\"homepage\">[^\n]*\n" "" metainfo "${metainfo}")
endif()
if(NOT DUSK_SCREENSHOTS_URL)
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" metainfo "${metainfo}")
endif()
string(REPLACE "&" "&amp;" DUSK_HOMEPAGE_XML "${DUSK_HOMEPAGE}")
string(REGEX REPLACE "/+$" "" DUSK_SCREENSHOTS_URL_XML "${DUSK_SCREENSHOTS_URL}")
string(REPLACE "&" "&amp;" DUSK_SCREENSHOTS_URL_XML "${DUSK_SCREENSHOTS_URL_XML}")
file(CONFIGURE OUTPUT ${dist_out}/${DUSK_APP_ID}.metainfo.xml CONTENT "${metainfo}" @ONLY)
install(FILES ${dist_out}/${DUSK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${dist_source}/copyright DESTINATION ${doc_dir})

# Icons in the hicolor theme: the window icon's SVG, and PNGs drawn from it at the usual sizes by
# Qt's SVG renderer, as the game draws it.
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/icons/duskwander.svg)
set(icons_dir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES ${icon_svg} DESTINATION ${icons_dir}/scalable/apps)
set(dist_files)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${dist_out}/icons/${size}x${size}/duskwander.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_out}/icons/${size}x${size}
    COMMAND svgpreview ${icon_svg} ${png} ${size} ${size}
    DEPENDS svgpreview ${icon_svg}
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  install(FILES ${png} DESTINATION ${icons_dir}/${size}x${size}/apps)
  list(APPEND dist_files ${png})
endforeach()

# The manual page (with the project's version) and the changelog, compressed as Debian wants them:
# the most, and without a name or a time inside, so that every build makes the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/docs/duskwander.6.in ${dist_out}/plain/duskwander.6 @ONLY)
configure_file(${dist_source}/changelog.in ${dist_out}/plain/changelog @ONLY)
foreach(name duskwander.6 changelog)
  add_custom_command(OUTPUT ${dist_out}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${dist_out}/plain/${name} ${dist_out}/${name}
    COMMAND ${GZIP} -9 -n -f ${dist_out}/${name}
    DEPENDS ${dist_out}/plain/${name}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND dist_files ${dist_out}/${name}.gz)
endforeach()
install(FILES ${dist_out}/duskwander.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${dist_out}/changelog.gz DESTINATION ${doc_dir})

add_custom_target(dist-files ALL DEPENDS ${dist_files})

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duskwander)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Duskwander developers")
set(CPACK_PACKAGE_CONTACT "${DUSK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${DUSK_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fantasy role-playing game of two towns and the woods between")
# the long description as it reads in the package's control file, lines kept under 80 characters
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Duskwander is a single-player fantasy role-playing game. Create a Warrior,"
  "Wizard, Ranger or Rogue, shop and follow the story in the village of Safe"
  "Haven and the city of Eclipse, walk the Whispering Woods between them and the"
  "dungeons beside them, and fight turn-based battles."
  ""
  "Every picture, sound effect and piece of music is made for the game. The music"
  "plays through FluidSynth and the General MIDI soundfont.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # duskwander_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, as dpkg-shlibdeps finds them; and those it opens itself when the
# sound starts (src/sound/sdlsound.h names them), the General MIDI soundfont the music plays
# through, and the fonts whose metrics the screens are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libfluidsynth3, timgm6mb-soundfont | sf2-soundfont-gm, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# The package is made from a build folder that also holds the tests (scripts/package.sh): installing
# does not build everything first, only what was built for the package is packed.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
