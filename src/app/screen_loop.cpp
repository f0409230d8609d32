#include "app/screen_loop.h"

#include "app/title_screen.h"
#include "editing/cursor_mode.h"
#include "editing/keyboard_mode.h"

namespace duemark {

void runScreens(Session& s, Screen next) {
  while (next != Screen::End && !s.console.stopped()) {
    switch (next) {
      case Screen::Title:
        next = runTitleScreen(s);
        break;
      case Screen::CursorEntry:
        next = enterCursorMode(s.edit);
        break;
      case Screen::CursorLoop:
        next = cursorKeyLoop(s.edit);
        break;
      case Screen::Keyboard:
        next = keyboardEditMode(s.edit);
        break;
      case Screen::End:
        break;
    }
  }
  s.console.present();
}

}  // namespace duemark
