/*
 * Pins the hint's exact wording and the quoting that keeps a directory one shell word when pasted.
 */
#include "startup/first_run_hint.h"

#include <gtest/gtest.h>

namespace duemark {
namespace {

// A plain path stays bare; a space, $ or ; brings single quotes, with an apostrophe written as
// '\''. A control byte switches to $'...', where ESC becomes \x1b and the apostrophe \x27.
TEST(FirstRunHint, DirectoryIsAShellWord) {
  const struct {
    const char* directory;
    const char* word;
  } cases[] = {
      {"/home/ann/bills", "/home/ann/bills"},
      {"/home/ann/my bills", "'/home/ann/my bills'"},
      {"/tmp/ann's", "'/tmp/ann'\\''s'"},
      {"/tmp/$HOME;x", "'/tmp/$HOME;x'"},
      {"/tmp/a\x1b[2Jb's", "$'/tmp/a\\x1b[2Jb\\x27s'"},
  };
  for (const auto& c : cases) EXPECT_EQ(shellWord(c.directory), c.word) << c.directory;
}

TEST(FirstRunHint, SaysWhereTheBillsWentOrThatNoneWere) {
  EXPECT_EQ(firstRunHint("/home/ann/my bills", true),
            "the bills were saved in '/home/ann/my bills/DUEMARK.DTA'; export "
            "DUEMARK_DIR='/home/ann/my bills' (in ~/.profile) finds them from any directory");
  EXPECT_EQ(firstRunHint("/home/ann", false),
            "no bills were saved in /home/ann; export DUEMARK_DIR=DIR keeps them in DIR from "
            "anywhere");
}

}  // namespace
}  // namespace duemark
