/*
 * Wraps each sentence of the message on its own, sizes first and advice last, then cuts the list
 * to the window's rows, so a low window loses the advice first.
 */
#include "terminal/too_small_message.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ports/console_port.h"
#include "terminal/terminal_size.h"

namespace duemark {

namespace {

// `text` in lines of at most `width` characters, broken between words; a
// word longer than a line is cut.
std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  // A limit of 0 would keep the cutting loop below running for ever, since it would take nothing
  // off the word.
  if (width <= 0) return lines;
  const auto limit = static_cast<std::size_t>(width);
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    // The line is empty whenever this loop runs, so the pieces stay in order: at width 3,
    // "DUEMARK" gives "DUE" and "MAR" and leaves "K".
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (word.empty()) continue;
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> tooSmallMessage(int columns, int rows) {
  char needs[64];
  std::snprintf(needs, sizeof needs, "DUEMARK needs a terminal of at least %dx%d;", kScreenColumns,
                kLeastRows);
  char size[64];
  std::snprintf(size, sizeof size, "this one is %dx%d.", columns, rows);
  std::vector<std::string> lines = wrapWords(needs, columns);
  for (std::string& line : wrapWords(size, columns)) lines.push_back(std::move(line));
  lines.emplace_back();
  for (std::string& line : wrapWords("Make the window larger to go on.", columns)) {
    lines.push_back(std::move(line));
  }
  // A negative row count becomes 0 before the cast, which would otherwise make it huge and cut
  // nothing.
  if (lines.size() > static_cast<std::size_t>(std::max(rows, 0))) {
    lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
  }
  return lines;
}

}  // namespace duemark
