#!/usr/bin/python3
"""Reads calendar feeds with Python's icalendar, as a site's reader would: one line per
event, "FILE<TAB>UID<TAB>SUMMARY<TAB>first night<TAB>check-out day", dates as YYYY-MM-DD.
Exits 1 when a feed does not read or an event is not an all-day one."""
import os
import sys

import icalendar

status = 0
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        data = f.read()
    if b'\r\n' not in data or data.replace(b'\r\n', b'').find(b'\n') >= 0:
        print(f'{path}: lines do not all end in CRLF', file=sys.stderr)
        status = 1
    if any(len(line) > 75 for line in data.split(b'\r\n')):
        print(f'{path}: a line is longer than 75 octets', file=sys.stderr)
        status = 1
    calendar = icalendar.Calendar.from_ical(data)
    for event in calendar.walk('VEVENT'):
        start = event.decoded('DTSTART')
        end = event.decoded('DTEND')
        if hasattr(start, 'hour') or hasattr(end, 'hour'):
            print(f'{path}: {event["UID"]} is not all-day', file=sys.stderr)
            status = 1
        print(f'{os.path.basename(path)}\t{event["UID"]}\t{event["SUMMARY"]}\t{start.isoformat()}\t{end.isoformat()}')
sys.exit(status)
