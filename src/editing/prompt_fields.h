#pragma once
// The small fields on row 24: a name code of up to three letters, an amount
// of up to six digits and points, and the yes/no confirmation.

#include <string_view>

#include "editing/edit_session.h"

namespace duemark {

void clearPromptLine(EditSession& s);
// Empty name code (Enter first) abandons.
FieldResult enterNameCode(EditSession& s);
// Writes " ENTER AMOUNT: $" at row 24, column 31, then reads the amount.
FieldResult enterAmount(EditSession& s);
// The key-reading part of enterAmount alone, behind a caller's own prompt.
FieldResult readAmountKeys(EditSession& s);
// Writes " ENTER NEW AMOUNT: $" at row 24 from `column` (the prompt line is
// not cleared) and reads the new amount behind it.
FieldResult enterNewAmount(EditSession& s, int column);
// Leaves the answer in s.lastKey ("Y", "N" or another character); Enter abandons.
FieldResult confirmBill(EditSession& s);
// The confirmation's start on a cleared row 24, in the prompt colour:
// " IS THIS CORRECT: ", the name code and the amount, each followed by `gap`.
void writeQuestionStart(EditSession& s, std::string_view gap);
// The key-reading part of confirmBill alone, behind a caller's own question.
FieldResult readConfirmation(EditSession& s);

}  // namespace duemark
