/*
 * Loads and saves bill tables in memory and checks that different ways of reading the same bytes
 * agree. One check compares a load in given blocks and short reads with a plain load; the other
 * compares the quick line reader with reading item by item. Both return an empty string on
 * agreement and otherwise a description of the first difference. Floats are compared by their bits
 * throughout.
 */
#include "support/load_checks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "console/number_format.h"
#include "ledger/data_file.h"
#include "ledger/plain_record.h"

namespace duemark::test {

namespace {

// Hands over at most `piece` bytes a read, as a short read would.
class ChoppedBytes : public ByteSource {
 public:
  ChoppedBytes(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  // A caller that wants more than piece_ bytes has to ask again.
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override {
    return bytes_.readAt(offset, to, std::min(count, piece_));
  }

 private:
  ByteView bytes_;
  std::size_t piece_;
};

std::string fieldsOf(const Bill& bill) {
  return "\"" + std::string(bill.name) + "\" " + numberText(bill.amount) + " " +
         numberText(bill.month()) + " " + numberText(bill.day()) + " " + numberText(bill.year());
}

// Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself, which == on floats does not.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The same bill bit for bit.
bool sameBits(const Bill& a, const Bill& b) {
  return a.name == b.name && bitsOf(a.amount) == bitsOf(b.amount) && sameStoredDate(a, b) &&
         a.paidThisRun == b.paidThisRun;
}

}  // namespace

std::string savedBytes(const BillTable& table) {
  std::string bytes;
  saveBills(table, appendingTo(bytes));
  return bytes;
}

BillTable loadBytes(std::string_view bytes) {
  ByteView source(bytes);
  return loadBills(source);
}

bool sameStoredDate(const Bill& a, const Bill& b) {
  const DateNumbers x = a.dateNumbers(), y = b.dateNumbers();
  return bitsOf(x.month) == bitsOf(y.month) && bitsOf(x.day) == bitsOf(y.day) &&
         bitsOf(x.year) == bitsOf(y.year) && a.dueDay == b.dueDay;
}

std::string blockLoadDifference(std::string_view bytes, std::size_t block, std::size_t piece) {
  const BillTable whole = test::loadBytes(bytes);
  ChoppedBytes source(bytes, piece);
  const BillTable table = loadBills(source, block);
  const std::string where = "block " + std::to_string(block) + ", piece " + std::to_string(piece);
  // Equal sizes must be settled first, since the loop below indexes both tables by the same row.
  if (table.rows.size() != whole.rows.size()) {
    return where + ": " + std::to_string(table.rows.size()) + " rows, not " +
           std::to_string(whole.rows.size());
  }
  for (std::size_t row = 0; row < whole.rows.size(); ++row) {
    if (!sameBits(table.rows[row], whole.rows[row])) {
      return where + ", row " + std::to_string(row) + ": " + fieldsOf(table.rows[row]) + ", not " +
             fieldsOf(whole.rows[row]);
    }
  }
  // CR LF, CR and LF each end one line: no more rows than these and one.
  std::size_t lineEnds = 0;
  // A CR before an LF is left for the LF to count, so CR LF counts once. For a, CR, LF, b, CR the
  // count is 2, which allows at most 3 rows.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    lineEnds +=
        bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
  if (whole.rows.size() > lineEnds + 1) {
    return where + ": " + std::to_string(whole.rows.size()) + " rows from " +
           std::to_string(lineEnds) + " line ends";
  }
  return {};
}

std::string plainRecordDifference(std::string_view bytes) {
  // Runs to bytes.size() inclusive, so the empty rest after the last byte is tried too. A start
  // also falls between the CR and LF of a pair.
  for (std::size_t line = 0; line <= bytes.size(); ++line) {
    if (line > 0 && bytes[line - 1] != '\r' && bytes[line - 1] != '\n') continue;
    const std::string_view rest = bytes.substr(line);
    std::size_t taken = 0;
    DataFileReader::Record plain;
    if (!readPlainRecord(rest, endOfLines(rest), taken, plain)) {
      if (taken != 0) return "a line not taken was read at " + std::to_string(line);
      continue;
    }
    const float* const n = plain.numbers;
    const Bill quick{plain.name, n[0], n[1], n[2], n[3]};
    // The due day from the whole numbers the quick way kept, as the loader
    // takes it, is the one the floats give.
    const std::uint32_t* const whole = plain.wholeDate;
    // A zero first number skips this comparison; the floats are still compared below.
    if (whole[0] != 0 && daySlotOfWhole(whole[0], whole[1], whole[2]) != quick.dueDay)
      return "the line at " + std::to_string(line) + ": another due day from its whole numbers";
    // As the loader reads a line item by item.
    DataFileReader items(rest, DataFileReader::Prepared{});
    const std::string_view name = items.readTextView().value_or(std::string_view{});
    float numbers[4] = {};
    // A line that ends early leaves the remaining numbers at 0, and an item that yields no number
    // counts as 0 too.
    for (float& field : numbers) {
      if (items.lineEnded()) break;
      field = items.readNumberItem().value_or(0.0f);
    }
    const Bill read{name, numbers[0], numbers[1], numbers[2], numbers[3]};
    // Moves past what follows the fifth item, so that the end position can be compared with taken.
    if (!items.lineEnded()) items.skipRestOfLine();
    if (!sameBits(quick, read) || taken != items.position()) {
      return "the line at " + std::to_string(line) + ": " + fieldsOf(quick) + " to " +
             std::to_string(taken) + ", not " + fieldsOf(read) + " to " +
             std::to_string(items.position());
    }
  }
  return {};
}

}  // namespace duemark::test
