#pragma once
// The UID of a bill's calendar event, shared by the export and the record
// of payments: the due date, the name code's bytes in hex and the bill's
// place among the rows of that name and date, in table order. An event thus
// keeps its UID while these stay the same, an amount may change.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ledger/bill_table.h"

namespace duemark {

// The UIDs the record of payments holds: each stays its paid bill's.
using RecordedUids = std::unordered_set<std::string_view>;

// Each row's place among the earlier rows of its name and due date that
// have an event, or -1 for a row without one. A row has an event when its
// date is real and it is not paid; with `asBeforePayments`, a bill marked
// paid this run still counts, as it did when it was last exported, unless
// its payment is recorded already. A place whose UID is `recorded` is
// passed over for the next free one: a bill keeps its UID when a twin
// before it is paid and leaves the file, and never takes the paid one's.
std::vector<int> eventPlaces(const BillTable& table, bool asBeforePayments,
                             const RecordedUids& recorded);
// "19850301-524E54-0@duemark", from the due date as appendCompactDate
// writes it ("19850301").
void appendEventUid(std::string& out, std::string_view compactDue, std::string_view name,
                    int place);

}  // namespace duemark
