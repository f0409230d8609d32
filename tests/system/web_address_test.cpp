#include "system/web_address.h"

#include <gtest/gtest.h>

namespace duemark {
namespace {

TEST(WebAddress, HttpAndHttpsInAnyCase) {
  for (const char* url :
       {"http://h/c/", "https://h/c/", "HTTP://h/c/", "Https://h/c/", "hTtPs://"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(isWebAddress(url));
  }
  for (const char* url :
       {"", "http", "http:/h/c/", "ftp://h/c/", "httpx://h/", " http://h/", "file:///c/", "htt"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(isWebAddress(url));
  }
}

TEST(WebAddress, ThePasswordOfALoginIsNeverShown) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://ann:pw@host/cal/", "https://ann:***@host/cal/"},
      {"HTTP://ann:p%40ss:w@host:8443/cal/", "HTTP://ann:***@host:8443/cal/"},
      {"https://ann:a@b@host/", "https://ann:***@host/"},  // the last "@" ends the login
      {"https://:pw@host", "https://:***@host"},
      {"ftp://ann:pw@host/", "ftp://ann:***@host/"},
      {"https://ann@host/cal/", "https://ann@host/cal/"},  // no password
      {"https://host/cal/a:b@duemark.ics", "https://host/cal/a:b@duemark.ics"},
      {"https://host/?x=a:b@c", "https://host/?x=a:b@c"},
      {"https://host:5232/cal/", "https://host:5232/cal/"},
      {"ann:pw@host/cal/", "ann:***@host/cal/"},  // no scheme: still a login
      {"//ann:pw@host/cal/", "//ann:***@host/cal/"},
      {"host/cal/a:b@duemark.ics", "host/cal/a:b@duemark.ics"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(withoutPassword(c.url), c.shown);
  }
}

}  // namespace
}  // namespace duemark
