/*
 * Works out where the publisher program lies and which words it is given, then turns this process
 * into it. runPublisher does all of this in one go; runSyncCommand, which has to outlive the
 * publisher, uses findPublisher and publisherArguments and forks for itself.
 */
#include "startup/publish_launch.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/failure.h"
#include "system/publisher_arguments.h"

namespace duemark {

namespace {

// The folder part of a path ("/a/b/c" -> "/a/b").
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A bare name gives ".", and "/duemark" gives "/" rather than an empty string.
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Plain POSIX calls rather than std::filesystem, which would bring a
// megabyte of the static C++ runtime into the full screen's program.
Result findPublisher(std::string& path) {
  // The program's own file, never a PATH search.
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0)
    return Result::failure(std::string("cannot find this program's own file: ") +
                           std::strerror(errno));
  // readlink writes no terminating zero, so the length it returned bounds the string.
  const std::string folder = folderOf(std::string(self, static_cast<std::size_t>(length)));
  path = folder + "/duemark-publish";
  // From /usr/bin this gives /usr/libexec/duemark/duemark-publish. It is not tested here, so a
  // missing one shows only when execv fails.
  if (::access(path.c_str(), X_OK) != 0)
    path = folderOf(folder) + "/libexec/duemark/duemark-publish";
  return {};
}

std::vector<std::string> publisherArguments(const std::string& url, const std::string& caFile,
                                            int remindDays, const std::string& startDirectory,
                                            int syncFd) {
  const std::string absoluteCaFile =
      caFile.empty() || caFile[0] == '/' ? caFile : startDirectory + "/" + caFile;
  return publisherArgv({url, absoluteCaFile, remindDays, syncFd});
}

int runPublisher(const std::string& url, const std::string& caFile, int remindDays,
                 const std::string& startDirectory) {
  std::string publisher;
  if (const Result found = findPublisher(publisher); !found.ok())
    return fail(kExitError, found.message());
  std::vector<std::string> arguments = publisherArguments(url, caFile, remindDays, startDirectory);
  // These point into `arguments`, which must stay unchanged until execv.
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  // A successful execv drops whatever stdio still holds unwritten.
  std::fflush(nullptr);
  ::execv(publisher.c_str(), pointers.data());
  return fail(kExitError, "cannot run the publisher " + publisher + ": " + std::strerror(errno));
}

}  // namespace duemark
