#pragma once
// What a report on standard output may write there: UTF-8 where the
// locale's characters are (the full screen asks the locale so too), and
// colours where a terminal shows them.

#include <string>

namespace duemark {

// Whether the character type of the environment's locale is UTF-8; sets
// LC_CTYPE from the environment first (numbers keep the C locale's form).
bool isUtf8Locale();

// Whether standard output is a terminal whose description has colours,
// and NO_COLOR does not ask for plain text (https://no-color.org).
bool standardOutputWantsColor();

// What makes that terminal write in PC colour `pcColor`.
std::string foregroundSequence(int pcColor);

}  // namespace duemark
