#pragma once
// The input half of the real terminal: the key sequences curses is told
// about, the wait for input, and what curses hands over, turned into the
// program's keys by KeyDecoder (see key_decoding.h).

#include <deque>

#include "ports/console_port.h"
#include "terminal/key_decoding.h"

namespace duemark {

class CursesScreen;

class CursesKeys {
 public:
  // Once curses has started: the extra sequences and mouse reporting.
  void start();
  // Waits up to `timeoutMs` (0: not at all, below 0: no limit) for input, a
  // change of the window's size (redrawn on `screen`) or a stop signal, and
  // appends the keys that arrived. True when the break key was pressed.
  bool read(int timeoutMs, std::deque<Keystroke>& keys, CursesScreen& screen);

 private:
  bool drain(std::deque<Keystroke>& keys, bool& breakPressed, CursesScreen& screen);
  bool drainOnce(std::deque<Keystroke>& keys, bool& breakPressed, bool& more, CursesScreen& screen);
  void queueMouse(std::deque<Keystroke>& keys);

  KeyDecoder decoder_;
  int emptyWakeups_ = 0;
  bool cursesHoldsInput_ = true;  // the last drain stopped at its bound, not at "no key"
};

}  // namespace duemark
