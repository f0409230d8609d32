/*
 * Builds one complete calendar document per task, first for the outstanding bills and then for
 * payments already made. exportTasks prepares the lines common to all tasks once in a TaskWriter,
 * whose begin() starts a task's text; the caller adds status, alarm and closing lines. taskUids
 * decides which rows become tasks, and a set of UIDs already used keeps a payment from repeating a
 * task. Open bills must go first, since they claim their UIDs before the payments are looked at.
 */
#include "reports/task_export.h"

#include <unordered_set>

#include "console/data_items.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "dates/day_slots.h"
#include "ledger/event_uid.h"
#include "reports/bill_texts.h"
#include "reports/ical_text.h"

namespace duemark {

namespace {

// Set up once by exportTasks and used again for each task; glyphs and name are working buffers for
// eventName, so the name it returns is turned into text before the next call.
struct TaskWriter {
  std::string header;  // the VCALENDAR's lines before the VTODO
  std::string stampLine;
  std::string trigger;  // "" without alarms
  std::string glyphs, name;

  // The lines every task has: UID to DESCRIPTION, the description also
  // returned (the alarm shows it).
  std::string begin(std::string& out, std::string_view uid, std::string_view code, float amount,
                    const CalendarDate& due, const CalendarDate* paidOn) {
    // Assigned, not appended: whatever out held is dropped, and each task starts as a document of
    // its own.
    out = header;
    out += "BEGIN:VTODO\r\n";
    appendFoldedLine(out, "UID:" + std::string(uid));
    out += stampLine;
    std::string compact;
    appendCompactDate(compact, due);
    out += "DUE;VALUE=DATE:" + compact + "\r\n";
    const std::string_view shownName = eventName(code, glyphs, name);
    const CellAmount cell(amount);
    const std::string_view shownAmount = trimmed(cell.text());
    appendFoldedLine(out, "SUMMARY:" + std::string(shownName) + " " + std::string(shownAmount));
    // A comma in an iCalendar text value needs a backslash before it, hence the "\\," here.
    std::string description = "DESCRIPTION:Bill " + std::string(shownName) + "\\, " +
                              std::string(shownAmount) + "\\, due " +
                              std::string(weekdayLetters(due)) + " ";
    appendIsoDate(description, due);
    if (paidOn != nullptr) {
      description += "\\, paid ";
      appendIsoDate(description, *paidOn);
    }
    appendFoldedLine(out, description);
    // Returned unfolded, so the alarm can fold it afresh as a line of its own.
    return description;
  }
};

}  // namespace

// takeTicks compares this text byte for byte with the title a tick brings, so a change of its form
// turns ticks on tasks sent earlier into conflicts.
std::string taskTitle(std::string_view name, float amount) {
  std::string glyphs;
  appendCellName(glyphs, name, true);
  std::string title(trimmed(glyphs));
  title += ' ';
  title += trimmed(CellAmount(amount).text());
  return title;
}

std::vector<std::string> taskUids(const BillTable& table) {
  const std::vector<int> places = eventPlaces(table, false);
  std::vector<std::string> uids(table.rows.size());
  std::string compact;
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    // A negative place marks a row without an event; its UID stays empty, and exportTasks and
    // takeTicks both skip it.
    if (places[row] < 0) continue;
    compact.clear();
    appendCompactDate(compact, table.rows[row].dueDate());
    appendEventUid(uids[row], compact, table.rows[row].name, places[row]);
  }
  return uids;
}

std::vector<TaskItem> exportTasks(const BillTable& table, const std::vector<Payment>& paid,
                                  std::string_view stampUtc, std::string_view version,
                                  int remindDays) {
  TaskWriter writer;
  writer.header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  appendFoldedLine(writer.header, "PRODID:-//duemark//duemark " +
                                      std::string(version.substr(0, kMaxTextItem)) + "//EN");
  writer.header += "CALSCALE:GREGORIAN\r\n";
  writer.stampLine = "DTSTAMP:" + std::string(stampUtc.substr(0, 32)) + "\r\n";
  // Related to the end: a task's alarm counts from its due day.
  if (remindDays > 0)
    writer.trigger = "TRIGGER;RELATED=END:-P" + std::to_string(remindDays) + "D\r\n";

  std::vector<TaskItem> tasks;
  std::unordered_set<std::string> taken;
  const std::vector<std::string> uids = taskUids(table);
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    if (uids[row].empty()) continue;
    const Bill& bill = table.rows[row];
    TaskItem& task = tasks.emplace_back();
    task.uid = uids[row];
    task.open = true;
    taken.insert(task.uid);
    const std::string description =
        writer.begin(task.text, task.uid, bill.name, bill.amount, bill.dueDate(), nullptr);
    task.text += "STATUS:NEEDS-ACTION\r\n";
    // The alarm stands inside the VTODO, so it must be written before kTaskEnd closes it. With
    // remindDays 3 its trigger is "-P3D", three days before the due day.
    if (!writer.trigger.empty()) {
      task.text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
      appendFoldedLine(task.text, description);
      task.text += writer.trigger;
      task.text += "END:VALARM\r\n";
    }
    task.text += kTaskEnd;
  }
  for (const Payment& payment : paid) {
    // The insert comes last, so a payment turned away by the first two tests claims no UID. With
    // payments newest first, the latest one wins when several share a UID.
    if (!payment.dueOn || !isEventUid(payment.uid) || !taken.insert(payment.uid).second) continue;
    TaskItem& task = tasks.emplace_back();
    task.uid = payment.uid;
    writer.begin(task.text, task.uid, payment.name, payment.value, *payment.dueOn, &payment.paidOn);
    // A date-time in UTC, as COMPLETED must be: noon of the day it was paid.
    std::string completed;
    appendCompactDate(completed, payment.paidOn);
    // A payment of 2026-12-22 gives 20261222T120000Z; noon keeps that same date in local time from
    // twelve hours behind UTC to eleven ahead.
    task.text +=
        "STATUS:COMPLETED\r\nCOMPLETED:" + completed + "T120000Z\r\nPERCENT-COMPLETE:100\r\n";
    task.text += kTaskEnd;
  }
  return tasks;
}

}  // namespace duemark
