#pragma once
// The calendar page on view: drawing it from a first day, turning it by
// whole weeks with the mouse wheel, and the cursor position that a click on
// it points at.

#include <optional>

#include "editing/edit_session.h"

namespace duemark {

// Clears the screen and draws the page that begins with `first`, as every
// display mode does; `first` becomes s.firstShownDate.
void showPage(EditSession& s, const CalendarDate& first);

// The page `weeks` weeks later (earlier when negative). False, with the page
// left as it is, when no display mode could show a page that begins there.
bool turnPage(EditSession& s, int weeks);

struct CursorPlace {
  int row;
  float halfColumn;  // as CursorState::cursorHalfColumn
};

// The cursor position nearest a click on screen row and column: the cursor
// keys' own positions only, a separator row counting with the week above it
// and the frame around the day cells with the cells next to it. Nothing for
// a click beside the grid, or on the weekday header above it.
std::optional<CursorPlace> cursorPlaceAt(int row, int column);

}  // namespace duemark
