#pragma once
// Display modes 1-8: which day a page begins with.

#include "app/session.h"

namespace duemark {

// Fixes the first day for s.displayMode (asking for a date or a name code
// where the mode needs one) and draws the page. False when no page was drawn
// (mode 7 or 8 found nothing, an empty name code, or the run is stopping).
bool enterDisplayMode(Session& s);

}  // namespace duemark
