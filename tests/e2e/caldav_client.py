"""The calendar as another client sees it, through python3-caldav.

    caldav_client.py mkcal URL          make the calendar collection URL
    caldav_client.py list URL           one line a resource, sorted:
                                        NAME|UID|SUMMARY|STATUS
    caldav_client.py put URL NAME FILE  store FILE's text as URL/NAME
    caldav_client.py get URL NAME       the text of URL/NAME
    caldav_client.py expect FILE        the lines `list` shows once the
                                        iCalendar file FILE is published

The login is CALDAV_USER and CALDAV_PASSWORD, the authority CALDAV_CACERT.
"""
import os
import sys
import urllib.parse

import caldav
import icalendar


def client(url):
    verify = os.environ.get("CALDAV_CACERT") or True
    return caldav.DAVClient(url, username=os.environ["CALDAV_USER"],
                            password=os.environ["CALDAV_PASSWORD"], ssl_verify_cert=verify)


def member(url, name):
    return url.rstrip("/") + "/" + urllib.parse.quote(name, safe="@")


def row(name, event):
    return "|".join([name, str(event.get("UID")), str(event.get("SUMMARY")),
                     str(event.get("STATUS", ""))])


def main(command, url, *rest):
    if command == "expect":
        with open(url, "rb") as text:
            events = icalendar.Calendar.from_ical(text.read()).walk("VEVENT")
        print("\n".join(sorted(row(str(e.get("UID")) + ".ics", e) for e in events)))
        return
    dav = client(url)
    if command == "mkcal":
        dav.mkcalendar(url)
    elif command == "list":
        rows = []
        for item in dav.calendar(url=url).events():
            name = urllib.parse.unquote(str(item.url).rstrip("/").rsplit("/", 1)[1])
            for event in icalendar.Calendar.from_ical(item.data).walk("VEVENT"):
                rows.append(row(name, event))
        print("\n".join(sorted(rows)))
    elif command == "put":
        name, path = rest
        with open(path, encoding="utf-8") as text:
            answer = dav.put(member(url, name), text.read(),
                             {"Content-Type": "text/calendar; charset=utf-8"})
        if answer.status not in (201, 204):
            sys.exit(f"put {name}: {answer.status}")
    elif command == "get":
        answer = dav.request(member(url, rest[0]))
        sys.stdout.buffer.write(answer.raw if isinstance(answer.raw, bytes) else answer.raw.encode())
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(*sys.argv[1:])
