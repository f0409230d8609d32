#include "ledger/data_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "console/number_format.h"
#include "console/report_text.h"
#include "ledger/data_items.h"

namespace duemark {

namespace {

// The shortest line a save writes (", 0 , 0 , 0 , 0 " and CR LF): a file the
// program wrote holds no more rows than its size over this.
constexpr std::uint64_t kShortestSavedLine = 18;

// Where the data begins: past a byte-order mark at the file's start.
std::uint64_t startOfData(ByteSource& file) {
  char head[kByteOrderMark.size()];
  std::size_t got = 0;
  while (got < sizeof head) {
    const std::ptrdiff_t n = file.readAt(got, head + got, sizeof head - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return std::string_view(head, got) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

// A name that needs none of the care below: it starts with no blank,
// quote or byte-order mark (whose first byte is not ASCII), ends with no
// space and holds no comma or line end. Every name typed at the prompt.
bool isPlainName(std::string_view name) {
  const auto plain = [](char ch) {
    return static_cast<unsigned char>(ch) > ' ' && ch != ',' && ch != '"' &&
           static_cast<unsigned char>(ch) < 0x80;
  };
  return std::all_of(name.begin(), name.end(), plain);
}

// The name as the line holds it. A name from a hand-edited file may carry a
// comma, a line end or outer blanks, or start with a quote (it was read
// between quotes), or start with a byte-order mark; written bare, it would
// read back as other fields or another name, or lose the mark at the
// file's start. Names typed at the prompt are letters and are written as
// they are.
void appendStoredName(std::string& out, std::string_view name) {
  if (isPlainName(name)) {
    out += name;
  } else if (name.find_first_of(",\r\n") != std::string_view::npos || name.front() == ' ' ||
             name.front() == '\t' || name.front() == '"' || name.back() == ' ') {
    // A quote inside is doubled, as the reader takes two for one.
    out += '"';
    for (const char ch : name) {
      if (ch == '"') out += '"';
      out += ch;
    }
    out += '"';
  } else {
    // Blanks before an item are passed over, and count in no name's 255 bytes.
    if (name.starts_with(kByteOrderMark)) out += ' ';
    out += name;
  }
}

// The longest line a bill writes: its name quoted with every quote
// doubled, four number items, the commas and the line end.
static_assert(2 + 2 * kMaxTextItem + 4 * kNumberItemRoom + 6 <= ReportText::kBillRoom);

// The bill's line at `at`; returns its end. A save writes every bill's, so
// the pieces are put in place rather than appended.
char* putBillLine(char* at, const Bill& bill) {
  const std::string_view name = bill.name;
  if (isPlainName(name)) {
    std::memcpy(at, name.data(), name.size());  // a name always has its bytes
    at += name.size();
  } else {
    std::string stored;
    appendStoredName(stored, name);
    at = std::copy(stored.begin(), stored.end(), at);
  }
  *at++ = ',';
  at = putNumberItem(at, bill.amount);
  *at++ = ',';
  if (bill.hasRealDate()) {
    const CalendarDate due = bill.dueDate();
    at = putWholeNumberItem(at, static_cast<std::uint32_t>(due.month));
    *at++ = ',';
    at = putWholeNumberItem(at, static_cast<std::uint32_t>(due.day));
    *at++ = ',';
    at = putWholeNumberItem(at, static_cast<std::uint32_t>(due.year));
  } else {
    const DateNumbers date = bill.dateNumbers();
    at = putNumberItem(at, date.month);
    *at++ = ',';
    at = putNumberItem(at, date.day);
    *at++ = ',';
    at = putNumberItem(at, date.year);
  }
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

// The lines of the bills `keep` picks, into `out`.
template <class Keep>
bool writeLines(ReportText& out, const BillTable& table, Keep keep) {
  for (const Bill& bill : table.rows) {
    if (!keep(bill)) continue;
    out.wrote(putBillLine(out.room(), bill));
    if (!out.makeRoom()) return false;
  }
  return true;
}

}  // namespace

BillTable loadBills(ByteSource& file, std::size_t blockSize) {
  std::vector<char> buffer(std::max<std::size_t>(blockSize, 1));
  // The bytes of buffer [start, filled) are the data not yet parsed, with
  // the skipped bytes dropped; `next` is where the next read begins, and
  // `more` says that it may bring more.
  std::uint64_t next = startOfData(file);
  SkippedBytes skipped(next);
  std::size_t start = 0, filled = 0;
  bool more = true;
  // Keeps the bytes not parsed and reads more after them, until some are
  // kept or none come (the data's end, a failed read).
  const auto readMore = [&] {
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(start),
              buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.begin());
    filled -= start;
    start = 0;
    // One record fills the buffer: only then does it grow.
    if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
    for (;;) {
      const std::ptrdiff_t got = file.readAt(next, buffer.data() + filled, buffer.size() - filled);
      if (got <= 0) {
        more = false;
        return;
      }
      next += static_cast<std::uint64_t>(got);
      const std::size_t kept = skipped.drop(buffer.data() + filled, static_cast<std::size_t>(got));
      filled += kept;
      if (kept > 0) return;
    }
  };

  BillTable table;  // row 0, empty
  readMore();
  if (filled == 0) return table;
  table.rows.clear();
  // Room for every row of a file the program saved, made once; a
  // hand-edited file of shorter lines may still make it grow. Room no row
  // is written to takes no memory.
  table.rows.reserve(static_cast<std::size_t>(file.sizeWhenOpened() / kShortestSavedLine) + 1);
  for (;; readMore()) {
    DataFileReader reader({buffer.data(), filled}, DataFileReader::Prepared{});
    for (;;) {
      const std::size_t mark = reader.position();
      DataFileReader::Record record;
      const bool bill = reader.readRecord(record);
      if (more && reader.lookedAtEnd()) {
        // The record may go on in the bytes not read yet: read it again
        // once they are in.
        start = mark;
        break;
      }
      if (bill) {
        const float* const n = record.numbers;
        const std::uint32_t* const whole = record.wholeDate;
        table.rows.emplace_back(
            record.name, n[0], DateNumbers{n[1], n[2], n[3]},
            Bill::KnownDueDay{whole[0] != 0 ? daySlotOfWhole(whole[0], whole[1], whole[2])
                                            : daySlotOf(n[1], n[2], n[3])});
      }
      if (reader.atEndOfFile()) {
        if (table.rows.empty()) table.rows.emplace_back();
        return table;
      }
    }
  }
}

std::string billLines(const BillTable& table) {
  std::string lines;
  const TextSink sink = appendingTo(lines);
  ReportText out(sink);
  writeLines(out, table, [](const Bill& bill) { return !(bill.amount < 0); });
  out.flush();
  return lines;
}

bool saveBills(const BillTable& table, const TextSink& sink) {
  ReportText out(sink);
  if (!writeLines(out, table, [](const Bill& bill) { return !bill.paidThisRun; })) return false;
  out << dataFileEnd(out.size());
  return out.flush();
}

}  // namespace duemark
