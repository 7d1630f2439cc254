# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time: writes the desktop entry with the full path of the installed program and
# installs it. In: ZELVARY_DESKTOP_TEMPLATE, ZELVARY_DESKTOP_STAGING, ZELVARY_PROGRAM,
# ZELVARY_DESKTOP_DESTINATION.

if(ZELVARY_PROGRAM MATCHES "[\n\r\t]")
  message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break "
                      "or a tab: ${ZELVARY_PROGRAM}")
endif()

# A path with characters the Exec key reserves is quoted, with \ " ` $ escaped inside the quotes.
set(exec "${ZELVARY_PROGRAM}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+,=@:-]+$")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# Then the rules of every string value: a backslash is doubled; in Exec a percent sign too.
string(REPLACE "\\" "\\\\" ZELVARY_EXEC "${exec}")
string(REPLACE "%" "%%" ZELVARY_EXEC "${ZELVARY_EXEC}")
string(REPLACE "\\" "\\\\" ZELVARY_TRYEXEC "${ZELVARY_PROGRAM}")

get_filename_component(name "${ZELVARY_DESKTOP_TEMPLATE}" NAME)
string(REGEX REPLACE "\\.in$" "" name "${name}")
configure_file("${ZELVARY_DESKTOP_TEMPLATE}" "${ZELVARY_DESKTOP_STAGING}/${name}" @ONLY)
file(INSTALL "${ZELVARY_DESKTOP_STAGING}/${name}" DESTINATION "${ZELVARY_DESKTOP_DESTINATION}")
