/*
 * Cuts text at each LF in one pass, drops a CR before it, and joins each continuation to the line
 * before.
 */
#include "publish/ical_lines.h"

namespace duemark {

std::vector<std::string> unfoldedLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(at, end - at);
    if (piece.ends_with('\r')) piece.remove_suffix(1);
    // A continuation with no line before it becomes a line itself, blank included.
    if (!piece.empty() && (piece[0] == ' ' || piece[0] == '\t') && !lines.empty()) {
      lines.back().append(piece.substr(1));
    } else {
      lines.emplace_back(piece);
    }
    at = end + 1;
  }
  return lines;
}

}  // namespace duemark
