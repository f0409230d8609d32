/*
 * Copies an access ACL through libacl; a source without ACL support counts as success, with
 * nothing set.
 */
#include "system/access_list.h"

#include <sys/acl.h>

#include <cerrno>

namespace duemark {

int copyAccessList(const std::string& from, int to) {
  acl_t acl = acl_get_file(from.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return errno == ENOTSUP ? 0 : errno;
  const int error = acl_set_fd(to, acl) == 0 ? 0 : errno;
  acl_free(acl);
  return error;
}

}  // namespace duemark
