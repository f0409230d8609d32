"""A proxy in front of a CalDAV server that spoils one request, for the
publisher's fault tests.

    dav_proxy.py UPSTREAM PORTFILE --fail-put N
        the Nth PUT is answered 507 Insufficient Storage, not passed on
    dav_proxy.py UPSTREAM PORTFILE --stall-put N
        the Nth PUT is never answered: the proxy falls silent
    dav_proxy.py UPSTREAM PORTFILE --change-before-put
        before the first PUT with If-Match is passed on, the resource is
        changed on the server as another client would (its SUMMARY), so
        the server itself answers 412

It listens on a free port of 127.0.0.1, written to PORTFILE once it does,
and keeps the count of connections it accepted in PORTFILE.connections.
"""
import http.client
import os
import http.server
import re
import sys
import time
import urllib.parse

upstream = urllib.parse.urlsplit(sys.argv[1])
mode = sys.argv[3]
fail_at = int(sys.argv[4]) if mode in ("--fail-put", "--stall-put") else 0
puts = 0
changed = False
connections = 0


def forward(method, path, headers, body):
    connection = http.client.HTTPConnection(upstream.hostname, upstream.port, timeout=30)
    connection.request(method, path, body=body, headers=headers)
    answer = connection.getresponse()
    data = answer.read()
    connection.close()
    return answer, data


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def setup(self):
        global connections
        super().setup()
        connections += 1
        with open(sys.argv[2] + ".connections", "w") as out:
            out.write(str(connections))

    def relay(self):
        global puts, changed
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length) if length else None
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
        if self.command == "PUT":
            puts += 1
            if puts == fail_at and mode == "--stall-put":
                time.sleep(3600)
            if puts == fail_at:
                self.answer(507, "Insufficient Storage", {}, b"")
                return
            if mode == "--change-before-put" and not changed and "If-Match" in self.headers:
                changed = True
                _, current = forward("GET", self.path, {"Authorization": self.headers["Authorization"]}, None)
                other = re.sub(rb"SUMMARY:[^\r\n]*", b"SUMMARY:changed elsewhere", current)
                forward("PUT", self.path, {"Authorization": self.headers["Authorization"],
                                           "Content-Type": "text/calendar"}, other)
        answer, data = forward(self.command, self.path, headers, body)
        keep = {k: v for k, v in answer.getheaders()
                if k.lower() not in ("content-length", "connection", "transfer-encoding")}
        self.answer(answer.status, answer.reason, keep, data)

    def answer(self, status, reason, headers, data):
        self.send_response(status, reason)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_PUT = do_DELETE = do_GET = do_REPORT = do_PROPFIND = relay


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
with open(sys.argv[2] + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
