#pragma once
// The POSIX access ACL of a file, carried over to the file that replaces it.

#include <string>

namespace duemark {

// Gives the open file `to` the access ACL of the file at `from`: its named
// users and groups and its mask, or none when it has none (which also drops
// what a default ACL of the directory gave the new file). 0, or the errno of
// the failure; a file system without ACLs has nothing to carry over.
int copyAccessList(const std::string& from, int to);

}  // namespace duemark
