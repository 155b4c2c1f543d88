#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

// Calendar feeds (iCalendar) as booking sites publish and read them: all-day events,
// one per stay or closed period, the day of DTEND the first day free again.

// One event of a feed, or one to write.
struct TCalendarEvent {
  QString UID;
  QString RecurrenceID;  // the instance a RECURRENCE-ID overrides ("yyyymmdd..."), else empty
  QDate From;            // the first night
  QDate To;              // the day after the last night (exclusive)
  QString Summary;
  // The key a sync matches events by: the UID, and the instance for an override.
  [[nodiscard]] QString Key() const { return RecurrenceID.isEmpty() ? UID : UID + QLatin1Char('/') + RecurrenceID; }
};

// A feed larger than this is refused unread: no site's feed of one room comes near it.
inline constexpr qsizetype kMaxFeedBytes = 16 * 1024 * 1024;
inline constexpr int kMaxFeedEvents = 100000;

// Reads the events of a feed. False, with events untouched and *reason saying why in one
// line, for anything that is not a whole calendar: not a calendar, cut short (no
// END:VCALENDAR), too large, an event without a start date or with an unreadable one.
// Events marked STATUS:CANCELLED are left out; date-times count by their own day in
// their own time zone.
bool ReadCalendar(const QByteArray& text, std::vector<TCalendarEvent>* events, QString* reason);

// A feed of all-day events (DTSTART/DTEND as dates), lines folded and ended with CRLF,
// texts escaped. stamp is every event's DTSTAMP (UTC).
QByteArray WriteCalendar(const QString& calendarName, const std::vector<TCalendarEvent>& events,
                         const QDateTime& stamp);

// The same feed with its DTSTAMP lines left out: what says whether a feed changed.
QByteArray WithoutStamps(const QByteArray& feed);

// Whether an event with this summary closes nights rather than holding a guest: "Not
// available", "CLOSED - Not available", "Airbnb (Not available)", "Blocked".
bool IsBlockSummary(const QString& summary);
