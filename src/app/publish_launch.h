#pragma once
// --publish: hands the run to the publisher program, which alone links
// libcurl and the XML parser.

#include <string>

namespace duemark {

// Replaces this process with duemark-publish, found beside this program
// (the build tree) or in ../libexec/duemark (installed); returns 2 after a
// message when it cannot be run. caFile is made absolute first, since the
// publisher runs in the data file's directory.
int runPublisher(const std::string& url, const std::string& caFile, int remindDays,
                 const std::string& startDirectory);

}  // namespace duemark
