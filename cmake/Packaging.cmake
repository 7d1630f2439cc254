# Installing the game for the desktop and packaging it for Debian.
#
# Layout under the install prefix:
#   lib/zelvary/zelvary            the game, with sndTrack/ and Help/ beside it
#   bin/zelvary                    the launcher: starts the game from lib/zelvary
#   share/applications, share/metainfo, share/icons/hicolor   the desktop entry, AppStream, icon

set(ZELVARY_APP_ID org.zelvary.ZelvaryPro)
set(ZELVARY_INSTALL_APPDIR lib/zelvary)
set(ZELVARY_INSTALL_BINDIR bin)
set(ZELVARY_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ZELVARY_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(ZELVARY_GUI)
  # The game and its data folders.
  install(TARGETS zelvary RUNTIME DESTINATION ${ZELVARY_INSTALL_APPDIR} COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/sndTrack/
          DESTINATION ${ZELVARY_INSTALL_APPDIR}/sndTrack COMPONENT game
          FILES_MATCHING PATTERN "*.wav" PATTERN "*.mid")
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/Help/
          DESTINATION ${ZELVARY_INSTALL_APPDIR}/Help COMPONENT game
          PATTERN ".*" EXCLUDE)

  # The launcher finds the game relative to itself, so any prefix (and DESTDIR) works.
  file(RELATIVE_PATH ZELVARY_LAUNCHER_TO_APPDIR
       /prefix/${ZELVARY_INSTALL_BINDIR} /prefix/${ZELVARY_INSTALL_APPDIR})
  configure_file(${ZELVARY_PACKAGING_DIR}/zelvary.in
                 ${CMAKE_BINARY_DIR}/packaging/zelvary @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/zelvary
          DESTINATION ${ZELVARY_INSTALL_BINDIR} COMPONENT game)

  # Desktop entry and AppStream metadata.
  configure_file(${ZELVARY_PACKAGING_DIR}/${ZELVARY_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${ZELVARY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${ZELVARY_PACKAGING_DIR}/${ZELVARY_APP_ID}.desktop
          DESTINATION share/applications COMPONENT game)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZELVARY_APP_ID}.metainfo.xml
          DESTINATION share/metainfo COMPONENT game)

  # The program icon: the SVG itself plus PNGs rendered from it at build time.
  set(icon_svg ${PROJECT_SOURCE_DIR}/assets/art/zelvary.svg)
  add_executable(zelvary-render-icon ${ZELVARY_PACKAGING_DIR}/RenderIcon.cpp)
  target_link_libraries(zelvary-render-icon PRIVATE Qt6::Gui Qt6::Svg)
  set_target_properties(zelvary-render-icon PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
  set(icon_pngs)
  foreach(size ${ZELVARY_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${ZELVARY_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:zelvary-render-icon> ${icon_svg} ${png} ${size}
      DEPENDS zelvary-render-icon ${icon_svg}
      COMMENT "Rendering the ${size}x${size} program icon")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
  add_custom_target(zelvary_icons ALL DEPENDS ${icon_pngs})
  install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps
          RENAME ${ZELVARY_APP_ID}.svg COMPONENT game)
endif()

# Debian package: cpack -G DEB (in the build folder).
set(CPACK_PACKAGE_NAME zelvary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvary Pro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player hot-seat tile game: roaches against flies")
set(CPACK_PACKAGE_DESCRIPTION
  "Zelvary Pro (Зельвары Pro) is a game for two players sharing one mouse, with a\n\
Russian interface. Each turn a player draws how many tiles to rip, then rips\n\
them; a ripped tile also rips the cell its arrow points at, across the edges of\n\
the field. Every insect ripped costs its owner ten points of energy; the player\n\
whose energy runs out loses. The rules are shown by F1.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the game goes into the package (no tests or tools).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME zelvary)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A placeholder, not a person: replace with the real maintainer before publishing.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zelvary Pro maintainers <maintainers@zelvary.invalid>")
# The shared libraries the game links (Qt 6 Widgets, Gui with its xcb platform plugin, Svg,
# SDL2_mixer, the C++ runtime) come from dpkg-shlibdeps with their versions; below are the
# packages the game needs at run time without linking them: the MIDI synthesiser SDL2_mixer
# loads, its General MIDI soundfont, the fonts with Cyrillic the windows are drawn in, and Qt's
# Russian translation.
set(ZELVARY_DEB_RUNTIME_DEPENDS
  "libfluidsynth3, timgm6mb-soundfont, fonts-liberation, fonts-dejavu-core, fonts-comfortaa, qt6-translations-l10n")
find_program(ZELVARY_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZELVARY_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZELVARY_DEB_RUNTIME_DEPENDS}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libqt6svg6, \
libsdl2-2.0-0, libsdl2-mixer-2.0-0, ${ZELVARY_DEB_RUNTIME_DEPENDS}")
endif()
include(CPack)

