"""The calendar as another client sees it, through python3-caldav.

    caldav_client.py mkcal URL          make the calendar collection URL
    caldav_client.py list URL           one line a resource, sorted:
                                        NAME|UID|SUMMARY|STATUS
    caldav_client.py put URL NAME FILE  store FILE's text as URL/NAME
    caldav_client.py get URL NAME       the text of URL/NAME
    caldav_client.py expect FILE        the lines `list` shows once the
                                        iCalendar file FILE is published
    caldav_client.py mktasks URL        make a task list (component set VTODO)
    caldav_client.py todos URL          one line a task, sorted:
                                        NAME|UID|SUMMARY|STATUS|DUE|COMPLETED
    caldav_client.py complete URL NAME...
                                        tick the tasks off, as a phone does
    caldav_client.py reopen URL NAME    take the tick back
    caldav_client.py retitle URL NAME SUMMARY
    caldav_client.py redate URL NAME YYYYMMDD
    caldav_client.py delete URL NAME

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


def todo_row(name, todo):
    due = todo.get("DUE")
    completed = todo.get("COMPLETED")
    return "|".join([name, str(todo.get("UID")), str(todo.get("SUMMARY")),
                     str(todo.get("STATUS", "")), due.to_ical().decode() if due else "",
                     "yes" if completed else ""])


def named_todos(dav, url, names):
    found = {}
    for item in dav.calendar(url=url).todos(include_completed=True):
        found[urllib.parse.unquote(str(item.url).rstrip("/").rsplit("/", 1)[1])] = item
    missing = [name for name in names if name not in found]
    if missing:
        sys.exit(f"no task {missing[0]}")
    return [found[name] for name in names]


def mktasks(url):
    body = ('<?xml version="1.0" encoding="utf-8"?>'
            '<C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">'
            '<D:set><D:prop><C:supported-calendar-component-set><C:comp name="VTODO"/>'
            '</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>')
    answer = client(url).request(url, "MKCALENDAR", body,
                                 {"Content-Type": "application/xml; charset=utf-8"})
    if answer.status != 201:
        sys.exit(f"mkcalendar {url}: {answer.status}")


def main(command, url, *rest):
    if command == "expect":
        with open(url, "rb") as text:
            events = icalendar.Calendar.from_ical(text.read()).walk("VEVENT")
        print("\n".join(sorted(row(str(e.get("UID")) + ".ics", e) for e in events)))
        return
    if command == "mktasks":
        mktasks(url)
        return
    dav = client(url)
    if command == "todos":
        rows = []
        for item in dav.calendar(url=url).todos(include_completed=True):
            name = urllib.parse.unquote(str(item.url).rstrip("/").rsplit("/", 1)[1])
            for todo in icalendar.Calendar.from_ical(item.data).walk("VTODO"):
                rows.append(todo_row(name, todo))
        print("\n".join(sorted(rows)))
        return
    if command == "complete":
        for todo in named_todos(dav, url, rest):
            todo.complete()
        return
    if command in ("reopen", "retitle", "redate", "delete"):
        todo = named_todos(dav, url, rest[:1])[0]
        if command == "delete":
            todo.delete()
        else:
            component = todo.icalendar_component
            if command == "reopen":
                todo.uncomplete()
                return
            if command == "retitle":
                component["SUMMARY"] = rest[1]
            else:
                import datetime
                del component["DUE"]
                component.add("DUE", datetime.datetime.strptime(rest[1], "%Y%m%d").date())
            todo.save()
        return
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
