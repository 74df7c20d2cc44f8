#!/usr/bin/env python3
"""Due dates of a supplier invoice worked out with datetime and dateutil.relativedelta, as a check
written apart from the C++ steps: prints the table of cases of VencimientosCompraTest.cpp.
Month steps keep the day and clip it to the target month's end (relativedelta's rule)."""
from datetime import date, timedelta
from dateutil.relativedelta import relativedelta
import calendar


def last_day(d):
    return calendar.monthrange(d.year, d.month)[1]


def on_day(d, day):
    """Day `day` of d's month, clipped to the month's end."""
    return d.replace(day=min(day, last_day(d)))


def is_on(d, day):
    return day > 0 and d == on_day(d, day)


def step(d, days, calendar_days):
    if calendar_days:
        return d + timedelta(days=days)
    months = int(days / 30 + (0.5 if days >= 0 else -0.5))  # half away from zero
    return d + relativedelta(months=months)


def payment_days(d, d1, d2, d3):
    if d1 <= 0:
        return d
    day = d.day
    for p in (d1, d2, d3):
        if p > 0 and p >= day:
            return on_day(d, p)
    return on_day(d + relativedelta(months=1), d1)


def late_payment(v, invoice, limit, d1, d2, d3):
    if limit <= 0:
        return v
    fallback = invoice + timedelta(days=limit)
    seen = set()
    while (v - invoice).days > limit:
        if v in seen:
            return fallback  # the steps go round in a circle
        seen.add(v)
        if d1 == 0 and d2 == 0 and d3 == 0:
            return fallback
        if is_on(v, d3):
            if d2:
                v = on_day(v, d2)
            elif d1:
                v = on_day(v, d1)
            else:
                return fallback
        elif is_on(v, d2):
            if d1:
                v = on_day(v, d1)
            else:
                return fallback
        elif is_on(v, d1):
            v = on_day(v + relativedelta(months=-1), d3 or d2 or d1)
        else:
            return fallback
    return v


def schedule(invoice, n, first, every, calendar_days, favor, days, closed=None):
    d1, d2, d3 = days
    use_days = favor != "NO"
    try:
        limit = int(favor)
    except ValueError:
        limit = 0
    out, v = [], invoice
    for i in range(1, n + 1):
        v = step(v, first if i == 1 else every, calendar_days)
        if use_days:
            v = payment_days(v, d1, d2, d3)
        if closed and closed[0] <= v <= closed[1]:
            v = closed[2]
        v = late_payment(v, invoice, limit, d1, d2, d3)
        out.append(v)
    return out


D = date.fromisoformat
CASES = [
    # invoice, instalments, first, every, calendar days, AFavorLibrado, payment days, closed period
    ("2026-03-10", 1, 30, 0, True, "", (0, 0, 0), None),
    ("2026-03-10", 3, 30, 30, True, "", (0, 0, 0), None),
    ("2026-02-20", 1, 30, 0, True, "", (5, 20, 0), None),      # 22 March -> 5 April
    ("2026-02-10", 1, 30, 0, True, "", (5, 20, 0), None),      # 12 March -> 20 March
    ("2026-04-01", 1, 15, 0, True, "", (31, 0, 0), None),      # day 31 in April -> 30 April
    ("2026-01-31", 1, 60, 0, False, "", (0, 0, 0), None),      # two months: 31 March
    ("2025-12-30", 1, 60, 0, False, "", (0, 0, 0), None),      # 28 February
    ("2027-12-30", 1, 60, 0, False, "", (0, 0, 0), None),      # 29 February 2028
    ("2026-01-10", 1, 45, 0, False, "", (0, 0, 0), None),      # 45 days: two months
    ("2026-01-10", 1, 14, 0, False, "", (0, 0, 0), None),      # 14 days: none
    ("2026-01-31", 3, 30, 30, False, "", (0, 0, 0), None),     # months from the clipped date on
    ("2026-01-01", 1, 68, 0, True, "60", (10, 25, 0), None),   # 10 March -> 25 February
    ("2026-01-01", 1, 90, 0, True, "60", (0, 0, 0), None),     # no payment days: the limit
    ("2026-01-01", 1, 80, 0, True, "60", (10, 25, 0), None),   # off the payment days: the limit
    ("2026-03-01", 2, 30, 30, True, "NO", (10, 25, 0), None),  # "NO": no days, no limit
    ("2026-03-01", 1, 30, 0, True, "", (0, 0, 0), ("2026-03-25", "2026-04-10", "2026-04-15")),
    ("2026-03-01", 1, 30, 0, True, "40", (0, 0, 0), ("2026-03-25", "2026-04-10", "2026-04-30")),
    ("2026-01-01", 1, 109, 0, True, "60", (0, 0, 20), None),   # on d3 with d1 = d2 = 0
    ("2026-01-01", 1, 109, 0, True, "60", (0, 20, 0), None),   # on d2 with d1 = 0
    ("2026-01-01", 1, 130, 0, True, "60", (10, 20, 10), None), # d1 = d3: the steps circle
    ("2026-01-01", 1, 95, 0, True, "45", (5, 31, 0), None),    # 31 clipped to April's end
    ("2026-01-15", 3, 30, 30, True, "75", (5, 15, 25), None),
]

for inv, n, first, every, nat, favor, days, closed in CASES:
    c = (D(closed[0]), D(closed[1]), D(closed[2])) if closed else None
    dates = schedule(D(inv), n, first, every, nat, favor, days, c)
    cl = '{"%s", "%s", "%s"}' % closed if closed else "{}"
    print('{"%s", %d, %d, %d, %s, "%s", {%d, %d, %d}, %s, "%s"},' % (
        inv, n, first, every, "true" if nat else "false", favor, *days, cl,
        " ".join(x.isoformat() for x in dates)))
