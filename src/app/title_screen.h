#pragma once
// The home screen: banner, logo, today's box, totals, the menu of display
// modes and the help text, and the menu key loop.

#include "app/session.h"

namespace duemark {

void drawTitleScreen(Session& s);
// Draws the title screen and reads menu keys until a page is on the screen
// (CursorEntry) or the program ends (End).
NextScreen runTitleScreen(Session& s);

}  // namespace duemark
