#pragma once
// Everything one run of the program holds: the console, the bills, today,
// the menu's last choice, and the registers the page and editing modes share.

#include <string>

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "editing/edit_session.h"
#include "ledger/bill_table.h"
#include "ports/clock.h"
#include "ports/console_port.h"
#include "ports/data_store.h"
#include "ports/payment_store.h"
#include "ports/print_spooler.h"

namespace duemark {

struct Session {
  Session(ConsolePort& port, Clock& clock, DataStore& store, PaymentStore& payments,
          PrintSpooler& printer, const CalendarDate& today, BillTable bills)
      : console(port, clock),
        bills(std::move(bills)),
        today(today),
        store(store),
        payments(payments),
        printer(printer),
        edit{console, this->bills, today} {}
  // `edit` refers to this one's console and bills: a copy would keep
  // working on the original's.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  TextConsole console;
  BillTable bills;
  const CalendarDate today;
  DataStore& store;
  PaymentStore& payments;  // the record of the bills paid
  PrintSpooler& printer;
  std::string lastSelection = "2";
  int displayMode = 2;
  EditSession edit;
};

}  // namespace duemark
