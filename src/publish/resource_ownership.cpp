/*
 * Joins two tests of ownership, the name's shape through publishedUid and then the content through
 * soleComponent.
 */
#include "publish/resource_ownership.h"

#include "publish/resource_names.h"

namespace duemark {

std::optional<SoleComponent> ownComponent(std::string_view name, std::string_view calendarData,
                                          std::string_view component) {
  const std::optional<std::string> uid = publishedUid(name);
  if (!uid) return std::nullopt;
  std::optional<SoleComponent> held = soleComponent(calendarData, component);
  // A copy stored under another name fails on its UID.
  if (!held || held->uid != *uid || held->digest.empty()) return std::nullopt;
  return held;
}

}  // namespace duemark
