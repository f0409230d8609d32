/*
 * Checks how the answer to a request is judged, and which etags may go back to the server. Answers
 * are made by hand with answer(), for a 207 with an XML body from multistatus(), and passed to
 * outcomeOf(). The tests read three parts of its result: whether the request was done, the status
 * that decided it, and the text to show. No network is used and the tests share no state.
 */
#include "publish/request_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

TEST(RequestRules, OnlyAQuotedEtagOfPrintableAsciiIsSentBack) {
  for (const char* etag :
       {"\"e1\"", "W/\"e2\"", "\"\"", "\"a b-~!#/\\\"", "\"1699999999.123-abc\""}) {
    SCOPED_TRACE(etag);
    EXPECT_TRUE(isSafeEtag(etag));
  }
  // These are std::string because the last one holds a NUL: with its length of 5 given, the
  // closing quote is still there and the NUL alone is the reason to refuse it. CR and LF are
  // refused because a line break inside a header value would end that header and begin another
  // line of the request.
  for (const std::string& etag :
       {std::string(""), std::string("e1"), std::string("\""), std::string("\"e1"),
        std::string("e1\""), std::string("w/\"e\""), std::string("W/e"), std::string(" \"e\""),
        std::string("\"a\"b\""), std::string("\"x\"\r\n\r\nDELETE /cal/victim.ics HTTP/1.1"),
        std::string("\"x\r\nX-Injected: 1\""), std::string("\"x\ny\""), std::string("\"a\tb\""),
        std::string("\"\x7f\""), std::string("\"\xc3\xa9\""), std::string("\"a\0b\"", 5)}) {
    SCOPED_TRACE(etag);
    EXPECT_FALSE(isSafeEtag(etag));
  }
}

HttpResponse answer(long status, const char* reason, const std::string& body = "") {
  return {Result(), status, reason, "", body};
}

std::string multistatus(const std::string& responses) {
  return "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
         "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">" +
         responses + "</D:multistatus>";
}

TEST(RequestRules, DoneOnlyOn200201And204) {
  // 202, 203, 206 and 208 also lie in the 2xx range, so a check of the range alone would fail
  // here.
  const struct {
    long status;
    const char* reason;
    bool done;
  } cases[] = {{200, "OK", true},
               {201, "Created", true},
               {204, "No Content", true},
               {202, "Accepted", false},
               {203, "Non-Authoritative Information", false},
               {206, "Partial Content", false},
               {208, "Already Reported", false},
               {412, "Precondition Failed", false},
               {500, "Oops\x1b[2J", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const RequestOutcome outcome = outcomeOf(answer(c.status, c.reason));
    EXPECT_EQ(outcome.done, c.done);
    EXPECT_EQ(outcome.status, c.status);
  }
  // The escape byte comes out as the four visible characters \x1b, so a reason sent by the server
  // does not act on the terminal that prints it.
  EXPECT_EQ(outcomeOf(answer(500, "Oops\x1b[2J")).text, "500 Oops\\x1b[2J");
}

TEST(RequestRules, AMultiStatusIsReadForItsInnerStatus) {
  const std::string refused = multistatus(
      "<D:response><D:href>/cal/a@duemark.ics</D:href>"
      "<D:status>HTTP/1.1 412 Precondition Failed</D:status>"
      "<D:error><C:no-uid-conflict><D:href>/cal/other.ics</D:href></C:no-uid-conflict></D:error>"
      "</D:response>");
  RequestOutcome outcome = outcomeOf(answer(207, "Multi-Status", refused));
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.status, 412);
  // The text joins the inner status line, less its HTTP version, with the local name of the
  // element inside D:error; the C prefix and the nested href are dropped.
  EXPECT_EQ(outcome.text, "412 Precondition Failed, no-uid-conflict");

  const auto response = [](const char* status) {
    return std::string("<D:response><D:href>/cal/a.ics</D:href><D:status>") + status +
           "</D:status></D:response>";
  };
  outcome = outcomeOf(answer(207, "Multi-Status", multistatus(response("HTTP/1.1 201 Created"))));
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.status, 201);
  // The first that is not done decides.
  outcome = outcomeOf(answer(207, "Multi-Status",
                             multistatus(response("HTTP/1.1 204 No Content") +
                                         response("HTTP/1.1 507 Insufficient Storage") +
                                         response("HTTP/1.1 423 Locked"))));
  // 204 stands first and 423 last, so 507 can come neither from taking the first response nor from
  // taking the last.
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.text, "507 Insufficient Storage");

  // Nothing that says it was done is not done.
  for (const std::string& body :
       {std::string(""), std::string("not xml"), multistatus(""),
        multistatus("<D:response><D:href>/cal/a.ics</D:href></D:response>"),
        multistatus("<D:response><D:href>/cal/a.ics</D:href><D:propstat><D:prop/>"
                    "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"),
        multistatus(response("HTTP/1.1 2000 OK")), multistatus(response("200 OK")),
        multistatus(response("HTTP/1.1 20x OK"))}) {
    SCOPED_TRACE(body);
    // A 200 inside a propstat does not count as the response's own status, and 2000, 20x or a line
    // without its HTTP version is not read as success.
    outcome = outcomeOf(answer(207, "Multi-Status", body));
    EXPECT_FALSE(outcome.done);
    EXPECT_FALSE(outcome.text.empty());
  }
  EXPECT_EQ(outcomeOf(answer(207, "Multi-Status", multistatus(""))).text,
            "207 Multi-Status, with no status inside");
}

}  // namespace
}  // namespace duemark
