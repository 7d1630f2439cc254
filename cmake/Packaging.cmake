# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game for the desktop. The Debian package is built from debian/ with
# dpkg-buildpackage, which installs through these same rules.
#
# Layout under the install prefix (as Debian lays out its games):
#   games/zelvary                       the game
#   LIBDIR/zelvary/libzelvary-netplay.so   its network module, loaded when network play is used
#   share/games/zelvary/sndTrack, Help  its data, found by the game from its own folder
#   share/applications, share/metainfo, share/icons/hicolor   desktop entry, AppStream, icon
#   share/man/man6, share/man/ru/man6   the manual page, in English and in Russian

include(GNUInstallDirs)

set(ZELVARY_APP_ID org.zelvary.ZelvaryPro)
set(ZELVARY_INSTALL_GAMESDIR games CACHE STRING "Where the game program goes, under the prefix")
set(ZELVARY_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/games/zelvary CACHE STRING
    "Where the game's sndTrack/ and Help/ go, under the prefix")
set(ZELVARY_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/zelvary CACHE STRING
    "Where the network module goes, under the prefix")
set(ZELVARY_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ZELVARY_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(ZELVARY_GUI)
  # The game looks for its data beside itself (the build tree), then through the relative path
  # from its own folder (any prefix given at install time), then at the configured place.
  if(IS_ABSOLUTE "${ZELVARY_INSTALL_GAMESDIR}" OR IS_ABSOLUTE "${ZELVARY_INSTALL_GAMEDATADIR}"
     OR IS_ABSOLUTE "${ZELVARY_INSTALL_MODULEDIR}")
    message(FATAL_ERROR "ZELVARY_INSTALL_GAMESDIR, ZELVARY_INSTALL_GAMEDATADIR and "
                        "ZELVARY_INSTALL_MODULEDIR are relative to the install prefix")
  endif()
  file(RELATIVE_PATH zelvary_data_from_program
       /prefix/${ZELVARY_INSTALL_GAMESDIR} /prefix/${ZELVARY_INSTALL_GAMEDATADIR})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/windows/DataDir.cpp
    TARGET_DIRECTORY zelvary_windows
    PROPERTIES COMPILE_DEFINITIONS
      "ZELVARY_DATADIR=\"${CMAKE_INSTALL_PREFIX}/${ZELVARY_INSTALL_GAMEDATADIR}\";ZELVARY_DATADIR_FROM_PROGRAM=\"${zelvary_data_from_program}\"")

  # The network module the same way: beside the game, through the relative path, at the
  # configured place.
  file(RELATIVE_PATH zelvary_module_from_program
       /prefix/${ZELVARY_INSTALL_GAMESDIR} /prefix/${ZELVARY_INSTALL_MODULEDIR})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/windows/NetPlay.cpp
    TARGET_DIRECTORY zelvary_windows
    PROPERTIES COMPILE_DEFINITIONS
      "ZELVARY_NETPLAY_FILE=\"$<TARGET_FILE_NAME:zelvary_netplay>\";ZELVARY_NETPLAY_DIR=\"${CMAKE_INSTALL_PREFIX}/${ZELVARY_INSTALL_MODULEDIR}\";ZELVARY_NETPLAY_FROM_PROGRAM=\"${zelvary_module_from_program}\"")

  # The game, its network module and its data folders.
  install(TARGETS zelvary RUNTIME DESTINATION ${ZELVARY_INSTALL_GAMESDIR} COMPONENT game)
  install(TARGETS zelvary_netplay LIBRARY DESTINATION ${ZELVARY_INSTALL_MODULEDIR}
          COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/sndTrack/
          DESTINATION ${ZELVARY_INSTALL_GAMEDATADIR}/sndTrack COMPONENT game
          FILES_MATCHING PATTERN "*.wav" PATTERN "*.mid")
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/Help/
          DESTINATION ${ZELVARY_INSTALL_GAMEDATADIR}/Help COMPONENT game
          PATTERN ".*" EXCLUDE)

  # The desktop entry names the installed program by its full path, which is known only at
  # install time (cmake --install --prefix), so it is written then.
  install(CODE "
    set(ZELVARY_DESKTOP_TEMPLATE \"${ZELVARY_PACKAGING_DIR}/${ZELVARY_APP_ID}.desktop.in\")
    set(ZELVARY_DESKTOP_STAGING \"${CMAKE_BINARY_DIR}/packaging/desktop\")
    set(ZELVARY_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${ZELVARY_INSTALL_GAMESDIR}/zelvary\")
    set(ZELVARY_DESKTOP_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    include(\"${ZELVARY_PACKAGING_DIR}/InstallDesktopEntry.cmake\")
  " COMPONENT game)

  # AppStream metadata and the manual pages.
  configure_file(${ZELVARY_PACKAGING_DIR}/${ZELVARY_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${ZELVARY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZELVARY_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${ZELVARY_PACKAGING_DIR}/zelvary.6
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
  install(FILES ${ZELVARY_PACKAGING_DIR}/zelvary.ru.6
          DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6 RENAME zelvary.6 COMPONENT game)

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
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT game)
  endforeach()
  add_custom_target(zelvary_icons ALL DEPENDS ${icon_pngs})
  install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${ZELVARY_APP_ID}.svg COMPONENT game)
endif()
