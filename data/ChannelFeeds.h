#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TFrameManager;

// Booking sites kept in step with the hotel through calendar feeds: the hotel's own
// feeds out (one per room and per room type), the sites' feeds in (one per site and
// room). The operations are shared by the Channels page and velmora-cli feeds.

// A site's feed of one room, as registered.
struct TChannelFeed {
  QString ID;
  QString SiteName;
  QString RoomID;
  QString Room;     // the room's name (read with the feed)
  QString Address;  // https://..., http://..., file:///... or a path
  QString LastSync;    // "yyyy-mm-dd hh:nn:ss", empty before the first sync
  QString LastResult;  // what the last sync did or why it failed
};

// A site's event that is not stored because the desk has a booking on one of its nights.
struct TFeedConflict {
  QString Room;
  QDate From, To;       // the event's nights, To exclusive
  QString SiteBooking;  // the site, the event's summary and UID
  QString DeskBooking;  // the reservation code and guest holding the nights
  [[nodiscard]] QString Text() const;
};

// What one feed's sync did.
struct TFeedSyncResult {
  bool Read = false;  // fetched and read whole; false: nothing was changed
  QString Failure;    // why it was not read, or why a write failed
  int Added = 0, Moved = 0, Cancelled = 0, BlocksAdded = 0, BlocksRemoved = 0;
  std::vector<TFeedConflict> Conflicts;
  QStringList Notes;  // for the clerk: a gone stay that is checked in, a stay priced at 0
  [[nodiscard]] bool Failed() const { return !Read || !Failure.isEmpty(); }
  [[nodiscard]] QString Summary() const;  // one line, in the desk's language
};

struct TFeedExportResult {
  int Files = 0;    // feeds made
  int Written = 0;  // of them, written because they changed
  QString Failure;  // the first file that could not be written, and why
};

namespace ChannelFeeds {

// The form and action whose right lets a member keep and sync the feeds.
inline constexpr char kFormName[] = "OptionForm";
inline constexpr char kActionName[] = "ChannelAction";

// Fills feeds with the registered feeds, by site then room; false when they could not
// be read (feeds then empty).
bool LoadFeeds(TFrameManager* manager, std::vector<TChannelFeed>* feeds);
// Registers a feed of roomName (a live room, letter case ignored). False, with why in
// reason, for an empty site, an unknown room, an address that is not https://, http://,
// file:// or a path, the same site and room registered already, or a failed write.
bool AddFeed(TFrameManager* manager, const QString& siteName, const QString& roomName, const QString& address,
             TChannelFeed* added, QString* reason);
// Removes the feed (by ID); its stays and closed nights stay as they are. False on failure.
bool RemoveFeed(TFrameManager* manager, const QString& id);

// Reads the feed at address: https/http through Qt Network with a timeout, file:// or a
// path from disk. False, with why, when it cannot be read whole.
bool FetchFeed(const QString& address, int timeoutMs, QByteArray* data, QString* reason);

// Brings the room's stays and closed nights from the site in step with the feed's text:
// new events become Confirmed reservations (source the site, guest the site and the
// summary, nights priced by the room type's cheapest rate that prices them all, the UID
// kept), moved events move their stay, gone events cancel theirs (a checked-in stay is
// left and noted; stays already over are left), closed nights become the room's
// out-of-order periods from the site. An event on a night another booking holds is
// never stored: it is a conflict. A feed that cannot be read changes nothing.
TFeedSyncResult SyncFeedText(TFrameManager* manager, const TChannelFeed& feed, const QByteArray& text,
                             const QDate& today);
// Fetches the feed, syncs it and stores the time and the result with the feed.
TFeedSyncResult SyncFeed(TFrameManager* manager, const TChannelFeed& feed, int timeoutMs = 30000);

// Writes folder/room-<name>.ics for every live room and folder/type-<name>.ics for
// every live room type: an all-day "Booked" event per run of live nights from fromDate
// on (a UID per stay and room), the hotel's own out-of-order periods as "Not
// available"; a type's feed holds the nights on which every room of it is taken. Each
// file is written whole, and only when its events changed. False on the first failure.
bool ExportFeeds(TFrameManager* manager, const QString& folder, const QDate& fromDate, TFeedExportResult* result);

// A file name part made of the name's letters, digits, '-', '_' and '.'.
QString FeedFileName(const QString& name);

}  // namespace ChannelFeeds
