#pragma once
// What a bill's name code and amount are typed as, the same at the prompt
// row and for --add: up to three letters, up to six digits and points.

#include <cstddef>

#include "console/decimal_digits.h"

namespace duemark {

inline constexpr std::size_t kNameLetters = 3;
inline constexpr std::size_t kAmountCharacters = 6;

inline bool isNameLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
inline bool isAmountCharacter(char ch) { return isDigit(ch) || ch == '.'; }

}  // namespace duemark
