#pragma once
// --publish and --sync: the run handed to the publisher program, which
// alone links libcurl and the XML parser.

#include <string>
#include <vector>

#include "ports/result.h"

namespace duemark {

// duemark-publish, found beside this program (the build tree) or in
// ../libexec/duemark (installed), into `path`; or why it cannot be found.
Result findPublisher(std::string& path);

// Its arguments: `syncFd` the socket of a sync (-1 for a publish); caFile
// made absolute first, since the publisher runs in the data file's
// directory.
std::vector<std::string> publisherArguments(const std::string& url, const std::string& caFile,
                                            int remindDays, const std::string& startDirectory,
                                            int syncFd = -1);

// Replaces this process with the publisher; returns 2 after a message when
// it cannot be run.
int runPublisher(const std::string& url, const std::string& caFile, int remindDays,
                 const std::string& startDirectory);

}  // namespace duemark
