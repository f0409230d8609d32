/*
 * Runs the screens as a state machine: the value each one returns picks the next, until that is
 * End or the console has stopped.
 */
#include "app/screen_loop.h"

#include "app/title_screen.h"
#include "editing/cursor_mode.h"
#include "editing/keyboard_mode.h"

namespace duemark {

void runScreens(Session& s, NextScreen next) {
  while (next != NextScreen::End && !s.console.stopped()) {
    switch (next) {
      case NextScreen::Title:
        next = runTitleScreen(s);
        break;
      case NextScreen::CursorEntry:
        next = enterCursorMode(s.edit);
        break;
      case NextScreen::CursorLoop:
        next = cursorKeyLoop(s.edit);
        break;
      case NextScreen::Keyboard:
        next = keyboardEditMode(s.edit);
        break;
      case NextScreen::End:
        break;
    }
  }
  // Shows what the last screen wrote, such as menu 0's closing line.
  s.console.present();
}

}  // namespace duemark
