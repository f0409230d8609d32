#include "system/publisher_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

bool readBack(std::vector<std::string> arguments, PublisherRequest& request) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return readPublisherArgv(static_cast<int>(argv.size()), argv.data(), request);
}

TEST(PublisherArguments, WhatDuemarkWritesThePublisherReadsBack) {
  const PublisherRequest requests[] = {
      {"https://h/c/", "", 3, -1},
      {"http://h/c/", "/etc/ca.pem", 0, 3},
      {"https://h/--remind=9", "/a b/--cacert=x", 60, 0},
  };
  for (const PublisherRequest& sent : requests) {
    SCOPED_TRACE(sent.url);
    PublisherRequest read{"", "", -7, -1};
    ASSERT_TRUE(readBack(publisherArgv(sent), read));
    EXPECT_EQ(read.url, sent.url);
    EXPECT_EQ(read.caFile, sent.caFile);
    EXPECT_EQ(read.remindDays, sent.remindDays);
    EXPECT_EQ(read.syncFd, sent.syncFd);
  }
}

TEST(PublisherArguments, AnyOtherArgvIsRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"duemark-publish"},
      {"duemark-publish", "--sync-fd=x", "https://h/c/"},
      {"duemark-publish", "--remind=", "https://h/c/"},
      {"duemark-publish", "--remind=-1", "https://h/c/"},
      {"duemark-publish", "--remind=3", "--sync-fd=3", "https://h/c/"},
      {"duemark-publish", "https://h/c/", "https://h/d/"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    SCOPED_TRACE(arguments.back());
    PublisherRequest request;
    EXPECT_FALSE(readBack(arguments, request));
  }
}

TEST(PublisherArguments, TheDaysLeftOutKeepTheirValue) {
  PublisherRequest request{"", "", 3, -1};
  ASSERT_TRUE(readBack({"duemark-publish", "https://h/c/"}, request));
  EXPECT_EQ(request.remindDays, 3);
  EXPECT_EQ(request.syncFd, -1);
}

}  // namespace
}  // namespace duemark
