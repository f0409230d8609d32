/*
 * Feeds a console from a script of keys and turns its screen back into text for tests. Keys queue
 * up in order, and each read takes at most one from the front while moving the fake clock, so
 * waits pass without real delay. The screen readers count rows and columns from 1.
 */
#include "support/harness.h"

#include <algorithm>

#include "console/cp437.h"

namespace duemark::test {

ScriptedPort& ScriptedPort::type(std::string_view text) {
  for (char ch : text) script_.push_back({Keystroke{static_cast<std::uint8_t>(ch), 0}, false});
  return *this;
}

ScriptedPort& ScriptedPort::press(const ScriptKey& key) {
  script_.push_back(key);
  return *this;
}

void ScriptedPort::present(const ScreenCells&) { ++presents; }

bool ScriptedPort::readInput(int timeoutMs, std::deque<Keystroke>& keys) {
  if (script_.empty()) {
    // Only a real wait with no keys left over ends the run; a poll with timeout 0 does not.
    if (timeoutMs != 0 && keys.empty()) exhausted_ = true;
    clock_.advance(std::max(timeoutMs, 0) / 1000.0);
    return false;
  }
  // A whileBusy key behind an ordinary one stays hidden from polls until that one is taken.
  if (timeoutMs == 0 && !script_.front().whileBusy) return false;
  ScriptKey next = script_.front();
  script_.pop_front();
  clock_.advance(0.001);
  if (next.isBreak) return true;
  keys.push_back(next.key);
  return false;
}

std::string rowText(const TextConsole& console, int row) { return textAt(console, row, 1, 80); }

std::string textAt(const TextConsole& console, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(console.charAt(row, c));
  return text;
}

int foregroundAt(const TextConsole& console, int row, int column) {
  return console.attributeAt(row, column) % 16;
}

std::string screenText(const TextConsole& console) {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) appendGlyphUtf8(out, console.charAt(r, c));
    out += '\n';
  }
  return out;
}

char attributeLetter(std::uint8_t attribute) {
  int fg = attribute % 16, bg = (attribute / 16) % 8;
  bool blink = attribute >= 128;
  if (bg != 1) return attribute == 53 ? '#' : '?';
  // Attribute 30 gives E; 158, the same with blink, gives 'g' + 14, which is u.
  return blink ? static_cast<char>('g' + fg) : "0123456789ABCDEF"[fg];
}

std::string colorMap(const TextConsole& console) {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) out += attributeLetter(console.attributeAt(r, c));
    out += '\n';
  }
  return out;
}

}  // namespace duemark::test
