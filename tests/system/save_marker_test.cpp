#include "system/save_marker.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

TEST(SaveMarker, WhatIsWrittenReadsBackAsItWas) {
  const SaveMarker markers[] = {
      {{2049, 1234567}, 4096, false, FileId{2049, 7654321}},
      {{0, 0}, 0, true, std::nullopt},
      {{~dev_t{0}, ~ino_t{0}}, 100, false, FileId{~dev_t{0}, ~ino_t{0}}},
  };
  for (const SaveMarker& marker : markers) {
    const std::string text = markerText(marker);
    EXPECT_EQ(readMarker(text), marker) << text;
  }
  EXPECT_EQ(markerText(markers[0]), "record 2049 1234567 4096 old\ndata 2049 7654321\n");
  EXPECT_EQ(markerText(markers[1]), "record 0 0 0 new\ndata none\n");
}

TEST(SaveMarker, AnyOtherTextIsNoMarker) {
  const std::string good = "record 2049 1234567 4096 old\ndata 2049 7654321\n";
  ASSERT_TRUE(readMarker(good));
  const char* damaged[] = {
      "",
      "record 2049 1234567 4096 old\n",
      "record 2049 1234567 4096 old\ndata 2049 7654321",  // cut short
      "record 2049 1234567 4096 old\ndata 2049 765",
      "record 2049 1234567 4096 old\ndata 2049\n",
      "record 2049 1234567 4096 old\ndata none 1\n",
      "record 2049 1234567 4096 kept\ndata none\n",
      "record 2049 1234567 -1 old\ndata none\n",
      "record 2049 1234567 04096 old\ndata none\n",
      "record  2049 1234567 4096 old\ndata none\n",
      "record 2049 1234567 4096 old\r\ndata none\r\n",
      "record 2049 1234567 99999999999999999999 old\ndata none\n",
      "data none\nrecord 2049 1234567 4096 old\n",
      "record 2049 1234567 4096 old\ndata none\nmore\n",
  };
  for (const char* text : damaged) EXPECT_FALSE(readMarker(text)) << text;
  EXPECT_FALSE(readMarker(good + '\0'));
}

TEST(SaveMarker, TheRenameNeverHappenedWhileTheDataFileIsTheOneItNames) {
  struct Case {
    std::optional<FileId> marked, now;
    bool never;
  };
  const Case cases[] = {
      {FileId{1, 2}, FileId{1, 2}, true},  {std::nullopt, std::nullopt, true},
      {FileId{1, 2}, FileId{1, 3}, false}, {FileId{1, 2}, FileId{2, 2}, false},
      {std::nullopt, FileId{1, 2}, false}, {FileId{1, 2}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const SaveMarker marker{{9, 9}, 0, false, c.marked};
    EXPECT_EQ(renameNeverHappened(marker, c.now), c.never)
        << (c.marked ? c.marked->inode : 0) << " " << (c.now ? c.now->inode : 0);
  }
}

}  // namespace
}  // namespace duemark
