#pragma once
// The one loop that moves between the title screen, the page, cursor mode
// and keyboard mode: each screen returns the next, so a long session never
// grows the call stack.

#include "app/session.h"

namespace duemark {

void runScreens(Session& s, NextScreen first = NextScreen::Title);

}  // namespace duemark
