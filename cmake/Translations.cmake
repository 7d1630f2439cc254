# SPDX-License-Identifier: GPL-3.0-or-later
# The translations of the game's texts. translations/zelvary_LANG.ts are what translators edit;
# lrelease makes each into a .qm the program carries as a resource under :/i18n (so the
# windows' library has them wherever it is linked). Russian is the texts' own language: its file
# holds only the plural forms. `update_translations` brings the .ts files up to date with the
# sources (lupdate), and the test translations_complete fails while one is behind them.
include_guard(GLOBAL)

set(ZELVARY_LANGUAGES en ru)
set(ZELVARY_TS_DIR ${PROJECT_SOURCE_DIR}/translations)
# The folders whose texts the player sees.
set(ZELVARY_TEXT_SOURCES core net sound view windows)
# The marks lupdate reads besides tr() and translate(): ZEL_TEXT (view/Text.h) and ZEL_TEXT_NOOP
# (core/Text.h) are QT_TRANSLATE_NOOP by other names.
set(ZELVARY_LUPDATE_OPTIONS -I . -extensions cpp,h -locations none -tr-function-alias
    QT_TRANSLATE_NOOP+=ZEL_TEXT,QT_TRANSLATE_NOOP+=ZEL_TEXT_NOOP)

find_program(ZELVARY_LRELEASE NAMES lrelease lrelease-qt6
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin REQUIRED)
find_program(ZELVARY_LUPDATE NAMES lupdate lupdate-qt6
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin REQUIRED)

# lupdate's options for one language: Russian keeps only the plural forms.
function(zelvary_lupdate_options language out)
  set(options ${ZELVARY_LUPDATE_OPTIONS} -source-language ru -target-language ${language})
  if(language STREQUAL "ru")
    list(APPEND options -pluralonly)
  endif()
  set(${out} ${options} PARENT_SCOPE)
endfunction()

# Builds the .qm files into target's resources.
function(zelvary_add_translations target)
  set(qm_files)
  foreach(language IN LISTS ZELVARY_LANGUAGES)
    set(ts ${ZELVARY_TS_DIR}/zelvary_${language}.ts)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/zelvary_${language}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/i18n
      COMMAND ${ZELVARY_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Translation zelvary_${language}.qm")
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} zelvary_translations PREFIX /i18n
    BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n FILES ${qm_files})

  set(update_commands)
  foreach(language IN LISTS ZELVARY_LANGUAGES)
    zelvary_lupdate_options(${language} options)
    list(APPEND update_commands COMMAND ${ZELVARY_LUPDATE} ${options} -no-obsolete
      ${ZELVARY_TEXT_SOURCES} -ts ${ZELVARY_TS_DIR}/zelvary_${language}.ts)
  endforeach()
  add_custom_target(update_translations ${update_commands}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Bringing translations/*.ts up to date with the sources"
    VERBATIM)
endfunction()
