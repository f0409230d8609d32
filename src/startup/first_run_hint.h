#pragma once
// The line said after a full-screen run that found no data file where it
// was started and was told no directory (neither -C nor DUEMARK_DIR): a new
// user learns where the bills went and how to find them from anywhere.

#include <string>

namespace duemark {

// `directory` is where the run worked (absolute); `saved`: the run left a
// data file there. The words a shell takes back as they are: the directory
// is quoted where it needs it.
std::string firstRunHint(const std::string& directory, bool saved);

// The directory as a shell word: as it is when it holds only characters no
// shell reads specially, else between single quotes, or as bash's $'...'
// with its control bytes as \xNN, so that none reaches the terminal.
std::string shellWord(const std::string& text);

}  // namespace duemark
