#pragma once
// The one place that includes the curses header. Function-like macros (move, clear, timeout,
// getch ...) are switched off so that they cannot collide with standard names; the wide-character
// interface (get_wch, cchar_t) is switched on.

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
