#include "support/load_checks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "console/number_format.h"
#include "console/plain_record.h"
#include "ledger/data_file.h"

namespace duemark::test {

namespace {

// Hands over at most `piece` bytes a read, as a short read would.
class ChoppedBytes : public ByteSource {
 public:
  ChoppedBytes(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override {
    return bytes_.readAt(offset, to, std::min(count, piece_));
  }

 private:
  ByteView bytes_;
  std::size_t piece_;
};

std::string fieldsOf(const Bill& bill) {
  return "\"" + std::string(bill.name) + "\" " + numberText(bill.amount) + " " +
         numberText(bill.month) + " " + numberText(bill.day) + " " + numberText(bill.year);
}

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The same bill bit for bit.
bool sameBits(const Bill& a, const Bill& b) {
  return a.name == b.name && bitsOf(a.amount) == bitsOf(b.amount) && sameStoredDate(a, b) &&
         a.paidThisRun == b.paidThisRun;
}

}  // namespace

bool sameStoredDate(const Bill& a, const Bill& b) {
  return bitsOf(a.month) == bitsOf(b.month) && bitsOf(a.day) == bitsOf(b.day) &&
         bitsOf(a.year) == bitsOf(b.year);
}

std::string blockLoadDifference(std::string_view bytes, std::size_t block, std::size_t piece) {
  const BillTable whole = loadBills(bytes);
  ChoppedBytes source(bytes, piece);
  const BillTable table = loadBills(source, block);
  const std::string where = "block " + std::to_string(block) + ", piece " + std::to_string(piece);
  if (table.rows.size() != whole.rows.size()) {
    return where + ": " + std::to_string(table.rows.size()) + " rows, not " +
           std::to_string(whole.rows.size());
  }
  for (std::size_t row = 0; row < whole.rows.size(); ++row) {
    if (!sameBits(table.rows[row], whole.rows[row])) {
      return where + ", row " + std::to_string(row) + ": " + fieldsOf(table.rows[row]) +
             ", not " + fieldsOf(whole.rows[row]);
    }
  }
  DataExtent extent;
  for (std::size_t at = 0; at < bytes.size(); at += block) extent.add(bytes.substr(at, block));
  if (whole.rows.size() > extent.lineEnds() + 1) {
    return where + ": " + std::to_string(whole.rows.size()) + " rows from " +
           std::to_string(extent.lineEnds()) + " line ends";
  }
  return {};
}

std::string plainRecordDifference(std::string_view bytes) {
  for (std::size_t line = 0; line <= bytes.size(); ++line) {
    if (line > 0 && bytes[line - 1] != '\r' && bytes[line - 1] != '\n') continue;
    const std::string_view rest = bytes.substr(line);
    std::size_t taken = 0;
    DataFileReader::Record plain;
    if (!readPlainRecord(rest, endOfLines(rest), taken, plain)) {
      if (taken != 0) return "a line not taken was read at " + std::to_string(line);
      continue;
    }
    const Bill quick{plain.name, plain.numbers[0], plain.numbers[1], plain.numbers[2],
                     plain.numbers[3]};
    // As the loader reads a line item by item.
    DataFileReader items(rest, DataFileReader::Prepared{});
    Bill read{items.readTextView().value_or(std::string_view{})};
    for (float* field : {&read.amount, &read.month, &read.day, &read.year}) {
      if (items.lineEnded()) break;
      *field = items.readNumberItem().value_or(0.0f);
    }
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
