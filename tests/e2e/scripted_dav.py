"""A CalDAV server that answers from a script, for the publisher's tests of
what a server may send: listings of hrefs, ETags and resources that are not
the publisher's, and answers that say a request failed.

    scripted_dav.py SCRIPT PORTFILE LOG

SCRIPT is JSON:
    "base":    the calendar's path ("/path/cal/")
    "listing": [{"href", "etag", "data"}...], listed beside what was put;
               "{port}" in an href is the port this server listens on
    "answers": {"PATH": [STATUS, "REASON", "BODY"]}: a PUT or DELETE of
               PATH is answered so and changes nothing
    "report_delay": seconds before a listing (of what was there when it was
               asked for) is answered
Any other PUT or DELETE is kept to, with If-Match and If-None-Match as a
server compares them (412 when they fail). Every request that reaches the
server, as its method, path and header names and values, goes to LOG, one
line each, before it is answered.

It listens on a free port of 127.0.0.1, written to PORTFILE once it does.
"""
import html
import http.server
import json
import os
import sys
import threading
import time

script = json.load(open(sys.argv[1]))
port_file, log_file = sys.argv[2], sys.argv[3]
base = script["base"]
stored = {}  # path -> (etag, data)
count = 0
lock = threading.Lock()


def listing(port):
    rows = [(entry["href"].replace("{port}", port), entry["etag"], entry["data"])
            for entry in script.get("listing", [])]
    rows += [(path, etag, data) for path, (etag, data) in stored.items()]
    parts = ['<?xml version="1.0" encoding="utf-8"?>\n'
             '<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">']
    for href, etag, data in rows:
        # Every character a reference, so CR and LF reach the reader as such.
        quoted = lambda text: "".join("&#%d;" % ord(ch) for ch in text)
        parts.append("<D:response><D:href>%s</D:href><D:propstat><D:prop>"
                     "<D:getetag>%s</D:getetag><C:calendar-data>%s</C:calendar-data>"
                     "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
                     % (html.escape(href), quoted(etag), quoted(data)))
    parts.append("</D:multistatus>\n")
    return "".join(parts).encode()


class Server(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def parse_request(self):
        ok = super().parse_request()
        with lock, open(log_file, "a") as log:
            headers = "" if not ok else "".join(
                " | %s: %s" % (name, value) for name, value in self.headers.items())
            log.write("%s%s\n" % (self.requestline.replace("\r", "\\r"), headers))
        return ok

    def reply(self, status, reason, body=b"", headers=()):
        self.send_response(status, reason)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def body(self):
        length = int(self.headers.get("Content-Length", 0))
        return self.rfile.read(length).decode() if length else ""

    def do_REPORT(self):
        self.body()
        # What the calendar held when asked, however late the answer.
        with lock:
            data = listing(str(self.server.server_address[1]))
        time.sleep(script.get("report_delay", 0))
        self.reply(207, "Multi-Status", data, [("Content-Type", "application/xml")])

    def change(self, put):
        global count
        data = self.body()
        if self.path in script.get("answers", {}):
            status, reason, body = script["answers"][self.path]
            self.reply(status, reason, body.encode(), [("Content-Type", "application/xml")])
            return
        with lock:
            held = stored.get(self.path)
            match = self.headers.get("If-Match")
            if (self.headers.get("If-None-Match") == "*" and held) or \
                    (match is not None and (not held or held[0] != match)):
                status = (412, "Precondition Failed")
            elif put:
                count += 1
                stored[self.path] = ('"v%d"' % count, data)
                status = (204, "No Content") if held else (201, "Created")
            elif held:
                del stored[self.path]
                status = (204, "No Content")
            else:
                status = (404, "Not Found")
        self.reply(*status)

    def do_PUT(self):
        self.change(True)

    def do_DELETE(self):
        self.change(False)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Server)
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
