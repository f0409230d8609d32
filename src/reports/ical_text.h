#pragma once
// The pieces of iCalendar text (RFC 5545) that the event export and the
// task list write alike: folded content lines, escaped text, a bill's name
// code as its summary shows it.

#include <string>
#include <string_view>

namespace duemark {

inline constexpr std::size_t kContentLineOctets = 75;

// Calls emit() with the pieces of one content line ended by CRLF, folded
// so that no line is longer than 75 octets and no UTF-8 sequence is split.
template <class Emit>
void foldContentLine(std::string_view line, Emit emit) {
  // The first line holds 75 octets, each continuation a space and 74.
  std::size_t room = kContentLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    emit(line.substr(0, cut));
    emit("\r\n ");
    line.remove_prefix(cut);
    room = kContentLineOctets - 1;
  }
  emit(line);
  emit("\r\n");
}
// The same, appended to `out`.
void appendFoldedLine(std::string& out, std::string_view line);

// A TEXT value: backslash, semicolon, comma and line end escaped.
void appendEscaped(std::string& out, std::string_view text);

// The name code as an event or a task shows it: the cell's three
// characters as UTF-8, without the padding, escaped. Most are three plain
// letters, which are all of that already; others are made in the two
// strings given.
std::string_view eventName(std::string_view code, std::string& glyphs, std::string& name);

// A UID from the record of payments that an event may carry: printable
// ASCII, as every UID the export makes is (the record may be edited by hand).
bool isEventUid(std::string_view uid);

}  // namespace duemark
