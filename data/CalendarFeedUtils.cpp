// Reading and writing calendar feeds through libical, which knows the format's folding,
// escapes, time zones and recurrence overrides better than a hand-made reader would.
#include "data/CalendarFeedUtils.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <libical/ical.h>
#include <memory>

namespace {

// Deleter for the unique_ptr, so the parsed tree is freed on every return path of ReadCalendar and
// WriteCalendar.
struct TComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using TComponentPtr = std::unique_ptr<icalcomponent, TComponentFree>;

// Takes only the calendar fields; any time of day or zone is ignored.
QDate DateOf(const icaltimetype& t) { return QDate(t.year, t.month, t.day); }

// Marks the value as a date, so DTSTART and DTEND are written as all-day values.
icaltimetype IcalDate(const QDate& date) {
  icaltimetype t = icaltime_null_date();
  t.year = date.year();
  t.month = date.month();
  t.day = date.day();
  t.is_date = 1;
  return t;
}

QString FromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// The last line that holds anything, for the cut-short check.
QByteArray LastLine(const QByteArray& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ' || text[end - 1] == '\t'))
    --end;
  // lastIndexOf gives −1 when there is no earlier newline, so start becomes 0. For example,
  // "X\nEND:VCALENDAR\r\n" yields "END:VCALENDAR".
  const qsizetype start = text.lastIndexOf('\n', end - 1) + 1;
  return text.mid(start, end - start).trimmed();
}

}  // namespace

// Cheap byte checks run before libical sees the text, then each VEVENT is checked in turn. One bad
// event refuses the whole feed, and because results collect in `read`, `events` is left untouched
// on any refusal.
bool ReadCalendar(const QByteArray& text, std::vector<TCalendarEvent>* events, QString* reason) {
  const auto refuse = [reason](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  if (text.size() > kMaxFeedBytes)
    return refuse(QStringLiteral("the feed is too large (%1 bytes; at most %2)").arg(text.size()).arg(kMaxFeedBytes));
  QByteArray body = text;
  // A UTF-8 byte-order mark would otherwise hide the BEGIN line.
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  // Only the first 64 bytes are checked, upper-cased, so the marker's case does not matter.
  const QByteArray start = body.left(64).trimmed().toUpper();
  if (!start.startsWith("BEGIN:VCALENDAR"))
    return refuse(QStringLiteral("not a calendar (it does not begin with BEGIN:VCALENDAR)"));
  if (LastLine(body).toUpper() != "END:VCALENDAR")
    return refuse(QStringLiteral("the calendar is cut short (it does not end with END:VCALENDAR)"));
  // icalparser_parse_string reads a C string, which would end at the first NUL byte.
  if (body.contains('\0')) return refuse(QStringLiteral("not a calendar (it holds binary data)"));

  TComponentPtr root(icalparser_parse_string(body.constData()));
  if (!root) return refuse(QStringLiteral("not a calendar (it cannot be read)"));
  icalcomponent* calendar = root.get();
  // When libical wraps its result in an XROOT component, the first VCALENDAR inside it is used.
  if (icalcomponent_isa(calendar) == ICAL_XROOT_COMPONENT)
    calendar = icalcomponent_get_first_component(calendar, ICAL_VCALENDAR_COMPONENT);
  if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
    return refuse(QStringLiteral("not a calendar (no VCALENDAR in it)"));

  std::vector<TCalendarEvent> read;
  int position = 0;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    // Cancelled events are counted too, so positions in messages and the event cap include them.
    ++position;
    if (position > kMaxFeedEvents)
      return refuse(QStringLiteral("the feed holds more than %1 events").arg(kMaxFeedEvents));
    TCalendarEvent e;
    e.UID = FromUtf8(icalcomponent_get_uid(event)).trimmed();
    const QString which = e.UID.isEmpty() ? QStringLiteral("event %1").arg(position)
                                          : QStringLiteral("event %1 (%2)").arg(position).arg(e.UID);
    if (!icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY))
      return refuse(which + QStringLiteral(" has no start date"));
    const icaltimetype begin = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(begin) || !icaltime_is_valid_time(begin) || !DateOf(begin).isValid())
      return refuse(which + QStringLiteral(" has a start date that cannot be read"));
    // Cancelled events are skipped only after their start is checked, so an unreadable start still
    // refuses the feed.
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) continue;
    e.From = DateOf(begin);
    QDate to;
    if (icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY) ||
        icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
      // When there is no DTEND, libical works the end out from DURATION.
      const icaltimetype end = icalcomponent_get_dtend(event);
      if (icaltime_is_null_time(end) || !DateOf(end).isValid())
        return refuse(which + QStringLiteral(" has an end date that cannot be read"));
      to = DateOf(end);
      // A stay that ends during a day (a date-time) still holds the night before it.
      if (!end.is_date && (end.hour || end.minute || end.second) && to == e.From) to = to.addDays(1);
    }
    // Without an end an all-day event is one day long; a stay is at least one night.
    if (!to.isValid() || to <= e.From) to = e.From.addDays(1);
    e.To = to;
    // Stays must fall between 1900 and 2200 and last at most 3660 days.
    if (e.From.year() < 1900 || e.To.year() > 2200) return refuse(which + QStringLiteral(" has dates out of range"));
    if (e.From.daysTo(e.To) > 3660) return refuse(which + QStringLiteral(" lasts more than ten years"));
    e.Summary = FromUtf8(icalcomponent_get_summary(event)).trimmed();
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
      const icaltimetype rid = icalcomponent_get_recurrenceid(event);
      // Only the date of the recurrence ID is kept, as yyyyMMdd.
      e.RecurrenceID = DateOf(rid).toString(QStringLiteral("yyyyMMdd"));
    }
    // A site that gives no UID still gives the same dates and summary for the same stay.
    if (e.UID.isEmpty())
      e.UID = QStringLiteral("nouid-%1-%2").arg(e.From.toString(QStringLiteral("yyyyMMdd")),
                                                e.To.toString(QStringLiteral("yyyyMMdd")));
    read.push_back(std::move(e));
  }
  *events = std::move(read);
  return true;
}

// Every event becomes an opaque all-day VEVENT, and all of them share one DTSTAMP taken from
// stamp.
QByteArray WriteCalendar(const QString& calendarName, const std::vector<TCalendarEvent>& events,
                         const QDateTime& stamp) {
  TComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Velmora//Room feeds//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  icalproperty* name = icalproperty_new_x(calendarName.toUtf8().constData());
  icalproperty_set_x_name(name, "X-WR-CALNAME");
  icalcomponent_add_property(calendar.get(), name);
  // The stamp is converted to UTC and given the UTC zone, so it is written with a trailing Z.
  const QDateTime utc = stamp.toUTC();
  icaltimetype dtstamp = icaltime_null_time();
  dtstamp.year = utc.date().year();
  dtstamp.month = utc.date().month();
  dtstamp.day = utc.date().day();
  dtstamp.hour = utc.time().hour();
  dtstamp.minute = utc.time().minute();
  dtstamp.second = utc.time().second();
  dtstamp.zone = icaltimezone_get_utc_timezone();
  for (const TCalendarEvent& e : events) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(e.UID.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(dtstamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(IcalDate(e.From)));
    icalcomponent_add_property(event, icalproperty_new_dtend(IcalDate(e.To)));
    icalcomponent_add_property(event, icalproperty_new_summary(e.Summary.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));
    // The calendar takes ownership of the event, so it is freed with the root.
    icalcomponent_add_component(calendar.get(), event);
  }
  // The _r variant returns a buffer the caller owns; it is copied before being freed.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  QByteArray bytes(text);
  icalmemory_free_buffer(text);
  return bytes;
}

// Drops every line that starts with DTSTAMP and copies the others byte for byte, line endings
// included. Two feeds written at different times therefore compare equal when their events match.
QByteArray WithoutStamps(const QByteArray& feed) {
  QByteArray out;
  out.reserve(feed.size());
  qsizetype at = 0;
  while (at < feed.size()) {
    qsizetype end = feed.indexOf('\n', at);
    // A last line with no newline still gets taken.
    end = end < 0 ? feed.size() : end + 1;
    if (!QByteArrayView(feed).sliced(at, end - at).startsWith("DTSTAMP")) out.append(feed.constData() + at, end - at);
    at = end;
  }
  return out;
}

// Case-insensitive. "not available" and "unavailable" match anywhere, while "blocked" and "closed"
// must be the whole trimmed summary. For example, "Room unavailable" matches, but "Closed for
// works" does not.
bool IsBlockSummary(const QString& summary) {
  static const QRegularExpression block(QStringLiteral("not available|unavailable|^blocked$|^closed$"),
                                        QRegularExpression::CaseInsensitiveOption);
  return block.match(summary.trimmed()).hasMatch();
}
