#include "editing/prompt_fields.h"

#include <string>

#include "console/number_format.h"
#include "console/output_items.h"
#include "editing/edit_keys.h"
#include "ledger/bill_fields.h"

namespace duemark {

using edit::color;
using edit::isExtendedKey;
using edit::isKey;
using edit::nextKey;

namespace {

// Where the name code's letters and the amount prompt start on the prompt row.
constexpr int kNameColumn = 27;
constexpr int kAmountPromptColumn = 31;
bool isLetterKey(const std::string& key) { return key.size() == 1 && isNameLetter(key[0]); }

bool isAmountKey(const std::string& key) { return key.size() == 1 && isAmountCharacter(key[0]); }

void writeNamePrompt(EditSession& s) {
  TextConsole& c = s.console;
  c.moveTo(kPromptRow, 1);
  color(s, kColorPromptCue);
  c.write(" ENTER");
  color(s, kColorPrompt);
  c.write(" 3 LETTER NAME CODE:");
  // Columns 27-79: the letters typed before go too.
  c.write(std::string(roomFrom(kNameColumn), ' '));
  c.moveTo(kPromptRow, kNameColumn);
  color(s, kColorTyped);
  s.enteredName.clear();
}

// The standard amount prompt; a Backspace behind any other prompt comes back here.
void writeAmountPrompt(EditSession& s) {
  TextConsole& c = s.console;
  c.moveTo(kPromptRow, kAmountPromptColumn);
  color(s, kColorPrompt);
  c.beep();
  c.write(" ENTER AMOUNT: $");
  color(s, kColorTyped);
  s.entryText.clear();
}

// The amount as the cell's picture lays it out, and whole: one too wide for
// it ($1000 or more) drops only the picture's "%", so the question shows
// $1234.50 where the cell's seven amount columns hold "%$1234.".
std::string questionAmount(float amount) {
  std::string text = formatUsing(amount, kCellAmountPicture);
  if (text.starts_with('%')) text.erase(0, 1);
  return text;
}

}  // namespace

void clearPromptLine(EditSession& s) { s.console.blankRow(kPromptRow); }

FieldResult enterNameCode(EditSession& s) {
  TextConsole& c = s.console;
  writeNamePrompt(s);
  c.beep();
  while (true) {
    std::string key = nextKey(s);
    if (key.empty()) return FieldResult::Abandon;  // the run is stopping
    if (isKey(key, kEnterKey)) break;
    if (isKey(key, kBackspaceKey)) {
      writeNamePrompt(s);
      c.beep();
      continue;
    }
    if (!isLetterKey(key)) {
      c.beep();
      continue;
    }
    s.enteredName += key;
    c.write(key);
    if (s.enteredName.size() == kNameLetters) break;
  }
  if (c.stopped() || s.enteredName.empty()) return FieldResult::Abandon;
  return FieldResult::Done;
}

FieldResult enterAmount(EditSession& s) {
  writeAmountPrompt(s);
  return readAmountKeys(s);
}

FieldResult readAmountKeys(EditSession& s) {
  TextConsole& c = s.console;
  int echoColumn = c.cursorColumn();
  while (true) {
    std::string key = nextKey(s);
    if (key.empty()) return FieldResult::Abandon;
    if (isKey(key, kEnterKey)) break;
    if (isKey(key, kBackspaceKey) || isExtendedKey(key)) {
      // The amount starts over: its echo goes too, so no digit shows that
      // the amount no longer holds.
      c.moveTo(kPromptRow, echoColumn);
      c.write(std::string(s.entryText.size(), ' '));
      writeAmountPrompt(s);
      echoColumn = c.cursorColumn();
      continue;
    }
    if (!isAmountKey(key)) {
      c.beep();
      continue;
    }
    s.entryText += key;
    c.write(key);
    if (s.entryText.size() == kAmountCharacters) break;
  }
  if (c.stopped()) return FieldResult::Abandon;
  s.enteredAmount = parseNumber(s.entryText);
  return FieldResult::Done;
}

FieldResult enterNewAmount(EditSession& s, int column) {
  color(s, kColorPrompt);
  s.console.beep();
  s.console.moveTo(kPromptRow, column);
  s.console.write(" ENTER NEW AMOUNT: $");
  color(s, kColorTyped);
  s.entryText.clear();
  return readAmountKeys(s);
}

void writeQuestionStart(EditSession& s, std::string_view gap) {
  TextConsole& c = s.console;
  clearPromptLine(s);
  color(s, kColorPrompt);
  c.write(" IS THIS CORRECT: ");
  c.write(s.enteredName);
  c.write(gap);
  c.write(questionAmount(s.enteredAmount));
  c.write(gap);
}

FieldResult confirmBill(EditSession& s) {
  TextConsole& c = s.console;
  writeQuestionStart(s, "   ");
  writeNumberItem(c, static_cast<float>(s.workDate.month));
  c.write("/");
  writeNumberItem(c, static_cast<float>(s.workDate.day));
  c.write("/");
  writeNumberItem(c, static_cast<float>(s.workDate.year));
  color(s, kColorPlain);
  c.write("    (Y/N)? ");
  return readConfirmation(s);
}

FieldResult readConfirmation(EditSession& s) {
  std::string key = nextKey(s);
  if (key.empty() || isKey(key, kEnterKey)) return FieldResult::Abandon;
  if (isKey(key, 'Y') || isKey(key, 'N')) {
    s.lastKey = key;
  } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
    // Lower case answers as upper case; every other key as a character that
    // is neither letter.
    s.lastKey = std::string(1, static_cast<char>(static_cast<unsigned char>(key[0]) - 32));
  } else {
    // Escape, Tab, Backspace and the cursor keys have no character 32 below
    // them; they answer no, so a stray key never adds or pays a bill.
    s.lastKey = "N";
  }
  return FieldResult::Done;
}

}  // namespace duemark
