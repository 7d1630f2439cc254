// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks a text the player sees that the core keeps in Russian: the windows translate it in the
// context named here. lupdate reads it as QT_TRANSLATE_NOOP (translations/CMakeLists.txt).
#define ZEL_TEXT_NOOP(context, text) text
