// velmora-cli: administrators' command line over the same core the program uses.
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/InstallFolderUtils.h"
#include "data/LogUtils.h"
#include "tools/CliCommon.h"

namespace {

// Printed verbatim, to standard output, by --help. Users read each command's arguments, defaults
// and exit statuses from this text, so a change to a command's parsing, to its exit statuses or to
// kCommands has to be carried into it by hand. The exit-status paragraph near its end describes
// what main does below with a command's status: unwritten output turned into 1, 2 turned into a
// one-line usage error, and the cannot-open status of check turned into 2.
const char* const kUsage =
    "Usage: velmora-cli COMMAND [--data DIR] [ARGS]\n"
    "\n"
    "Commands:\n"
    "  initdb [--data DIR] [--force | --if-missing]\n"
    "      Create the data folder if needed and a new database in it, named as\n"
    "      Config.ini's DBName says (default BDB.mdb), with every table and the\n"
    "      delivered rows (administrator \"Admin\" with an empty password, roles,\n"
    "      rights, pay types, Spanish captions). An existing file is kept unless\n"
    "      --force is given; with --if-missing an existing file is kept and the\n"
    "      command succeeds. A new hotel on a PostgreSQL server (Config.ini [Database]\n"
    "      Engine=postgres) starts here too: initdb fills the empty database that\n"
    "      Connection names (made by the server's administrator) with the tables and\n"
    "      the delivered rows.\n"
    "  sql [--data DIR] STATEMENT\n"
    "      Run one statement in the program's dialect (#2009-05-01# dates, Now,\n"
    "      Format(x, 'yyyy-mm-dd'), [Bracketed] names). A statement with rows prints\n"
    "      a header line of column names and one line per row, tab-separated, in\n"
    "      UTF-8 (a tab in a value becomes a blank, a line break \\n; numbers in the\n"
    "      shortest form that reads back as the stored number).\n"
    "      An engine error is printed to stderr and the exit status is 1; so is a\n"
    "      text holding more than one statement, of which nothing is run, and\n"
    "      rows that could not be written out.\n"
    "  login [--data DIR] NAME [PASSWORD]\n"
    "      Check a login. Give the password on standard input (one line; typed\n"
    "      unseen at a terminal, or e.g. printf '%s\\n' \"$PW\" | velmora-cli login\n"
    "      NAME): as an argument it shows to every account through ps. On\n"
    "      success print the name and the decoded rights text and exit 0;\n"
    "      otherwise exit 1. After failed attempts a name waits before the next\n"
    "      one (longer after each, kept in the database for every desk); a member\n"
    "      who must still choose his password is told to log in to the program.\n"
    "  report [--data DIR] NAME (--date YYYY-MM-DD | --from YYYY-MM-DD --to YYYY-MM-DD)\n"
    "         [--format txt|csv|html|xls|xlsx] [--out FILE]\n"
    "      Run a report as its screen does and write it as its export does (text\n"
    "      by default). NAME is occupancy-ratio or daily-occupancy (one --date), or\n"
    "      service, guest, country, daily-sale or monthly-sale (a period; --date\n"
    "      gives one day), or end-of-day, day-arrivals, day-departures or in-house\n"
    "      (one --date; end-of-day as stored when the day is closed). Without --out the text formats go to standard output;\n"
    "      xls and xlsx need --out. Exit 1 for an unknown report, a bad date or a\n"
    "      file that cannot be written.\n"
    "  availability [--data DIR] --in YYYY-MM-DD --out YYYY-MM-DD [--adults N]\n"
    "               [--children N] [--infants N] [--reservation ID]\n"
    "      The rooms free for the stay with the rates that price every night, as\n"
    "      the room picker offers them: one line per room and rate, tab-separated:\n"
    "      room name, rate name, then each night's amount. Nothing when there is\n"
    "      no offer. --adults defaults to 1, children and infants to 0; the nights\n"
    "      of reservation ID do not block its room.\n"
    "  demo [--data DIR] [--rooms N] [--years N] [--guests N] [--seed S]\n"
    "       [--today YYYY-MM-DD] [--force]\n"
    "      Fill the database with a demo hotel, to try the program on a full\n"
    "      hotel (the database is made first when the folder has none): lookups,\n"
    "      room types with rates and rate plans, N rooms (default 60), tax ratios,\n"
    "      services, N guests (default 3000) and the reservations of N years\n"
    "      (default 2, the last six months ahead of today) in every status. The\n"
    "      same seed (default 1) and day give the same hotel (booking times made\n"
    "      today fall before the moment of the run). A database holding any of\n"
    "      what the demo makes (reservations, rooms, room types or rates, guests,\n"
    "      services, tax ratios) is refused; --force first replaces it with a new\n"
    "      delivered database (its staff and settings are lost).\n"
    "      Bookings are made as Admin, who must log in with the empty password.\n"
    "      Prints progress to stderr and the row count of every table it filled.\n"
    "      The hotel is stored as one change: a run that fails or is stopped\n"
    "      leaves the database as it was before it (with --force, the new\n"
    "      delivered database).\n"
    "  invoice [--data DIR] CODE FILE\n"
    "  receipt [--data DIR] CODE FILE\n"
    "      Write the invoice (receipt) of the live reservation with that code as a\n"
    "      PDF file, as the program prints it. An unknown code or a file that\n"
    "      cannot be written is reported and the exit status is 1. Needs no display.\n"
    "  close-day [--data DIR] DATE [--format txt|csv|html|xls|xlsx] [--out FILE]\n"
    "            [--pdf FILE]\n"
    "      Close the day DATE (YYYY-MM-DD) as the Close the Day screen does, as\n"
    "      VELMORA_USER (default Admin; password VELMORA_PASSWORD), and write its\n"
    "      end-of-day report: payments by type, room revenue by stay, services,\n"
    "      occupancy, ADR and RevPAR (text by default; --pdf also as a PDF). A day\n"
    "      closed before is not closed again: its stored report is written, with\n"
    "      who closed it on stderr. Exit 1 when the day could not be closed.\n"
    "  registration-card [--data DIR] CODE FILE\n"
    "      Write the registration card of the live reservation with that code as\n"
    "      a PDF file; the identity fields the guest lacks are named on stderr.\n"
    "  backup [--data DIR] --to FILE [--force]\n"
    "      Copy the database to FILE while the program may be running, check the\n"
    "      copy (quick_check) and only then put it in place. An existing FILE is\n"
    "      kept unless --force is given. The copy is readable by its owner only, or\n"
    "      also by the group when FILE's folder is shared by a group. On a\n"
    "      PostgreSQL server (Config.ini [Database] Engine=postgres) the backup is\n"
    "      the whole hotel copied into one SQLite file, which any desk can open.\n"
    "      When another desk's write keeps the file, it waits up to a minute,\n"
    "      saying so on stderr, before it gives up.\n"
    "      Exit 0 done (silently), 1 not done (the reason goes to stderr).\n"
    "  restore [--data DIR] BACKUP\n"
    "      Put the backup file BACKUP in place of the hotel, as the program's\n"
    "      Restore does: the backup is checked first (readable, quick_check, a\n"
    "      Velmora hotel of a layout this version opens); nothing happens while\n"
    "      any desk has the hotel open (their number is said). The hotel it\n"
    "      replaces is kept beside it as NAME-before-restore-TIME.mdb, and the\n"
    "      journal or log a desk left beside it is removed. It writes the file\n"
    "      Config.ini names; a name left by an older restore (BDB + a time) goes\n"
    "      back to BDB.mdb, which it says. On a database server, use copy\n"
    "      --replace instead. Exit 0 done (what it did on stderr), 1 not done.\n"
    "  copy --from PLACE --to PLACE [--replace]\n"
    "      Copy the whole hotel from one database to another. PLACE is a data\n"
    "      folder (its database as its Config.ini names it) or a PostgreSQL\n"
    "      database: a postgres://... address, service=NAME or another libpq\n"
    "      connection text (the password comes from ~/.pgpass or the service\n"
    "      file). Nothing is copied when the target's rules would refuse rows of\n"
    "      the source (two live claims of one room-night, a live reservation code\n"
    "      or staff name held twice, a row without its ID): they are listed on\n"
    "      stderr. The target is written in one change: a file is made beside it\n"
    "      and moved into place, a server database changes in one transaction.\n"
    "      Its indexes are built after the rows, then the rows and money sums of\n"
    "      every table are compared with the source's, and a server's statistics\n"
    "      are refreshed (ANALYZE). A target holding a hotel is replaced only with\n"
    "      --replace. Prints each table's rows and money sums. Exit 0 done, 1 not\n"
    "      done (why goes to stderr). A --replace of a file also removes the journal\n"
    "      or log a desk left beside the old one.\n"
    "  check [--data DIR] [--verbose]\n"
    "      Check the database: the engine's integrity check, a live night of a room\n"
    "      claimed twice, room-nights without a live reservation, reservations whose\n"
    "      totals differ from their lines, card numbers stored whole. Prints one\n"
    "      line per problem found, and nothing when there is none (with --verbose,\n"
    "      a line saying so). Exit 0 clean, 1 problems found, 2 the database cannot\n"
    "      be opened or is not a hotel of this program (a file of another program).\n"
    "  mask-cards [--data DIR] [--backup FILE]\n"
    "      Keep only the last four digits of every card number stored whole (of\n"
    "      guests and payments), shown as **** **** **** 1234, after a backup as\n"
    "      the backup command makes it (to FILE, by default\n"
    "      VelmoraBeforeMaskCardsYYYYMMDDhhmmss.bak beside the database). Nothing\n"
    "      is masked when the backup fails. Exit 0 done, 1 not done.\n"
    "  book [--data DIR] --room NAME --in YYYY-MM-DD --out YYYY-MM-DD [--rate NAME]\n"
    "       [--adults N] [--children N] --guest NAME\n"
    "      Book the room for the stay as the reservation editor does (status New,\n"
    "      the nights priced by the rate; without --rate the first rate the room\n"
    "      picker offers) and print the new reservation code.\n"
    "  pay [--data DIR] CODE AMOUNT [--type NAME]\n"
    "      Add a payment (pay type Cash unless --type names another) to the live\n"
    "      reservation with that code.\n"
    "  checkin [--data DIR] CODE\n"
    "  checkout [--data DIR] CODE\n"
    "  cancel [--data DIR] CODE\n"
    "      Check the guest in or out, or cancel the reservation (its nights free\n"
    "      the room), as the reservation list does.\n"
    "      These five work as VELMORA_USER (default Admin) with the password\n"
    "      VELMORA_PASSWORD (default empty) and need that member's right to add\n"
    "      (book) or change (the others) reservations. Each is one change; when\n"
    "      refused (room taken, wrong status, changed at another desk meanwhile,\n"
    "      unknown code) or when the database cannot be read or written (busy, out of\n"
    "      reach, a full disk: said as such) nothing is stored, the reason goes to\n"
    "      stderr and the exit status is 1. When book's code cannot be written to\n"
    "      standard output the booking is still stored: its code goes to stderr and\n"
    "      the exit status is 1.\n"
    "  extend [--data DIR] CODE --out YYYY-MM-DD\n"
    "  shorten [--data DIR] CODE --out YYYY-MM-DD\n"
    "      Move the check-out of the stay later or earlier. The nights kept keep\n"
    "      their room and price; new nights are priced by the stay's rate for the\n"
    "      room (the rate whose plan gives the booked nights their prices, else the\n"
    "      cheapest rate pricing the new nights); a night that is taken or closed\n"
    "      is refused, naming the room and the date. Nights before today of a guest\n"
    "      in house never change.\n"
    "  move [--data DIR] CODE --room NAME [--from YYYY-MM-DD] [--reprice]\n"
    "      Move the nights from --from (default: today for a guest in house, else\n"
    "      the arrival) to the end of the stay to the room NAME; they keep their\n"
    "      price, or with --reprice take the new room's rate. The old room is free\n"
    "      from that night.\n"
    "  checkout [--data DIR] CODE --early\n"
    "      The guest leaves today, before the booked check-out: the nights booked\n"
    "      after today are released, the check-out becomes today and the totals are\n"
    "      recomputed. A checkout after the booked date extends the stay to today\n"
    "      first.\n"
    "  noshow [--data DIR] CODE [--fee]\n"
    "      The guest never came (from the arrival day on): the nights free the\n"
    "      room; --fee adds a no-show fee line (the amount set in the settings,\n"
    "      else the first night's rate).\n"
    "  history [--data DIR] CODE\n"
    "      Every change to the reservation, oldest first: time, staff member,\n"
    "      desk, action and what changed from what to what, tab-separated.\n"
    "      These six work as the desk commands above do (history needs the right\n"
    "      to search reservations); each prints what it did and the totals before\n"
    "      and after, and exits 1 with the reason when refused.\n"
    "  feeds export [--data DIR] --out DIR [--from YYYY-MM-DD]\n"
    "      Write the hotel's calendar feeds for booking sites into DIR: room-NAME.ics\n"
    "      per room and type-NAME.ics per room type, an all-day \"Booked\" event per\n"
    "      run of live nights from --from (default 31 days ago), no guest data. A\n"
    "      file is written whole and only when it changed.\n"
    "  feeds add [--data DIR] --site NAME --room ROOM --address URL|FILE\n"
    "  feeds list [--data DIR]\n"
    "  feeds remove [--data DIR] ID\n"
    "  feeds sync [--data DIR] [--timeout SECONDS]\n"
    "      Register, list (ID, site, room, address, last sync, its result) or remove\n"
    "      a site's feed of a room, and read every feed: new events become\n"
    "      Confirmed reservations, moved ones move, gone ones are cancelled, closed\n"
    "      nights close the room. An event on a night already taken is not stored:\n"
    "      it is listed as a conflict on stderr and the exit status is 1, as it is\n"
    "      when a feed cannot be read (that feed then changes nothing). These four\n"
    "      work as VELMORA_USER with the right to keep the booking sites' feeds.\n"
    "  today [--data DIR] [--date YYYY-MM-DD]\n"
    "      The day's board (today by default): three lists, each a title line\n"
    "      (Arrivals, In house, Departures), the count and the sum of balances, then\n"
    "      one line per reservation: code, room, guest, check-in, check-out, nights\n"
    "      left, total, balance, status. Arrivals are not yet checked in; in house\n"
    "      are checked in; departures are checked in and due out that day or before.\n"
    "  rooms [--data DIR] [--date YYYY-MM-DD] [--pdf FILE [--by floor|type]]\n"
    "      Every room and its housekeeping state that day: name, room type, floor,\n"
    "      state (clean, dirty, inspected, out-of-order), the guest in house, and\n"
    "      the out-of-order period with its reason. With --pdf, the housekeeping\n"
    "      list for the staff is written to FILE instead, grouped by floor (the\n"
    "      default) or room type.\n"
    "  room-state [--data DIR] ROOM clean|dirty|inspected|out-of-order\n"
    "             [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--reason TEXT]\n"
    "      Set the room's state. A room out of order today that is set clean,\n"
    "      dirty or inspected is back in service. out-of-order takes the nights\n"
    "      from --from (default today) up to, not including, --to (default the\n"
    "      next day); it is refused while a stay holds the room on one of them.\n"
    "      These three work as VELMORA_USER with the rights of the Today and\n"
    "      Housekeeping sections.\n"
    "  batch [--data DIR]\n"
    "      Run desk commands (book, pay, checkin, checkout, cancel, extend,\n"
    "      shorten, move, noshow, with their\n"
    "      arguments as above, \"quoted\" where a value holds blanks) read one per line\n"
    "      from standard input, under one login (as above) instead of one per\n"
    "      command. Blank lines and lines starting with # are skipped. Each line is\n"
    "      its own change and gets one result line on standard output as soon as it\n"
    "      is done: the line's number, its exit status (0 done, 1 refused or failed,\n"
    "      2 wrong arguments) and what it printed (book's code) or why it failed,\n"
    "      tab-separated. Exit 0 when every line was done, 1 when any was not (or\n"
    "      the login failed, when no line runs).\n"
    "\n"
    "--data DIR  the data folder (a trailing separator is optional). Without it the\n"
    "            folder is resolved as the program does: Install.ini beside the\n"
    "            program (section Install, key DBFolder), else /var/lib/Corvane/Ostelva/.\n"
    "--help      this text.\n"
    "--version   the program's version.\n"
    "\n"
    "Output that cannot be written (a full disk, a closed pipe) is a failure.\n"
    "\n"
    "Exit status: 0 when the command did its work, 1 when it failed (said on\n"
    "stderr), 2 for wrong usage: an unknown command or option, a missing, extra or\n"
    "malformed argument (said in one line on stderr). The report command counts an\n"
    "unknown report, format or date as a failure, as it says above; check also\n"
    "answers 2 when the database cannot be opened.\n"
    "\n"
    "Errors are also written to $XDG_STATE_HOME/velmora/velmora.log (~/.local/state\n"
    "when unset), with the audit lines (AUDIT): logins, backups, restores, copies,\n"
    "checks and refused changes, each with the account; QT_LOGGING_RULES=\n"
    "\"velmora.*.debug=true\" adds more.\n";

// A command's name is compared exactly, case included, with the first argument left after --data
// is removed. run gets the remaining arguments, and its int is the exit status before main adjusts
// it. drawsText is false unless a row sets it; when true, main builds a QGuiApplication on the
// offscreen platform instead of a QCoreApplication. The lookup happens twice: once in
// CommandDrawsText on the raw argv, and once in main on the parsed arguments.
struct TCliCommand {
  const char* name;
  int (*run)(QStringList args);
  // Drawing text needs the font database of a GUI application.
  bool drawsText = false;
};

// One row per command; each lives in its own file under tools/.
const TCliCommand kCommands[] = {
    {"initdb", CliInitDB},
    {"sql", CliSQL},
    {"login", CliLogin},
    {"report", CliReport},
    {"availability", CliAvailability},
    {"demo", CliDemo},
    {"invoice", CliInvoice, true},
    {"receipt", CliReceipt, true},
    {"backup", CliBackup},
    {"restore", CliRestore},
    {"copy", CliCopy},
    {"check", CliCheck},
    {"mask-cards", CliMaskCards},
    {"book", CliBook},
    {"pay", CliPay},
    {"checkin", CliCheckIn},
    {"checkout", CliCheckOut},
    {"cancel", CliCancel},
    {"batch", CliBatch},
    {"feeds", CliFeeds},
    {"extend", CliExtend},
    {"shorten", CliShorten},
    {"move", CliMove},
    {"noshow", CliNoShow},
    {"history", CliHistory},
    {"today", CliToday},
    {"rooms", CliRooms, true},
    {"room-state", CliRoomState},
    {"close-day", CliCloseDay, true},
    {"registration-card", CliRegistrationCard, true},
};

// Every command says why it failed on standard error itself, once; the engine's and
// the files' own words (with the statement) go to the log file only, so that a
// failure is one line there and not two.
void LogToFileOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Indexed by QtMsgType: debug 0, warning 1, critical 2, fatal 3, info 4.
  static const char* const kLevels[] = {"debug", "warning", "critical", "fatal", "info"};
  // A type outside 0..4 is logged as a warning rather than indexing past the table.
  const int level = type >= 0 && type <= 4 ? int(type) : 1;
  // Each message becomes one line: local ISO time, program name, [pid], level, category ("default"
  // when the message has none) and text. Nothing goes to the terminal, so the command's own CliErr
  // line stays the only one the user sees.
  AppendLogLine(QStringLiteral("%1 %2[%3] %4 %5: %6\n")
                    .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QCoreApplication::applicationName())
                    .arg(QCoreApplication::applicationPid())
                    .arg(QLatin1String(kLevels[level]),
                         QString::fromLatin1(context.category ? context.category : "default"), message));
}

// The command named on the command line draws text (looked up before the application
// object exists, which it decides).
bool CommandDrawsText(int argc, char* argv[]) {
  // Does main's argument parsing again on raw argv, because it runs before any application object
  // exists. --data and the word after it are skipped, and the first other argument decides. For
  // velmora-cli --data DIR rooms, i=1 is --data, i moves to 3, and rooms gives true.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0) {
      // Skips the folder. When --data is the last argument, the loop simply ends with false.
      ++i;
      continue;
    }
    for (const TCliCommand& c : kCommands)
      if (std::strcmp(argv[i], c.name) == 0) return c.drawsText;
    // The first argument that is neither --data nor a command name, such as --help or a misspelt
    // command, gives false. A core application is enough to print help or a usage error.
    return false;
  }
  return false;
}

}  // namespace

// The application type is fixed first, because it depends on the command. Logging is set up next.
// Then --version and --help are handled, wherever they stand, followed by --data. Only then is the
// command run, and its status is adjusted for unwritten output, for a database that cannot be
// opened, and for usage errors.
int main(int argc, char* argv[]) {
  std::unique_ptr<QCoreApplication> application;
  if (CommandDrawsText(argc, argv)) {
    // Documents are written, never shown: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is read when this object is built, so it must be set just before. A
    // value exported by the user is replaced.
    application = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("velmora-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
  InstallLog();
  // qInstallMessageHandler replaces the handler in force, so installing LogToFileOnly after
  // InstallLog makes it the one used for the whole run.
  qInstallMessageHandler(LogToFileOnly);
  // mid(1) drops the program path. args is then edited in place as --data and the command are
  // taken out.
  QStringList args = application->arguments().mid(1);
  // Used for --version and --help only: 0 when the text reached the output, else 1 with the reason
  // on stderr.
  const auto written = [] {
    QString why;
    if (CliOutputWritten(&why)) return 0;
    CliErr(QStringLiteral("velmora-cli: the output could not be written: ") + why);
    return 1;
  };
  // Looked for anywhere in the arguments, also after a command, so velmora-cli book --version
  // prints the version and runs nothing. --version is tested before --help.
  if (args.contains(QStringLiteral("--version"))) {
    CliOut(QStringLiteral("velmora-cli ") + QCoreApplication::applicationVersion());
    return written();
  }
  // -h is accepted as well as --help.
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fputs(kUsage, stdout);
    return written();
  }
  // Wrong usage is said in one line; the whole text is one --help away.
  const auto usageError = [](const QString& why) {
    CliErr(QStringLiteral("velmora-cli: ") + why + QStringLiteral(" (see velmora-cli --help)"));
    return 2;
  };
  // indexOf finds only the first --data, before or after the command. A trailing '/' is added when
  // missing, so DIR and DIR/ name the same folder.
  const int data = args.indexOf(QStringLiteral("--data"));
  if (data >= 0) {
    // --data as the last word has no folder and is wrong usage.
    if (data + 1 >= args.size()) return usageError(QStringLiteral("--data needs a folder"));
    QString folder = args[data + 1];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetDataFolderOverride(folder);
    // The option and its folder are both removed, so no command sees them among its arguments.
    args.remove(data, 2);
  }
  // Nothing left after --data, e.g. velmora-cli --data DIR alone, is wrong usage.
  if (args.isEmpty()) return usageError(QStringLiteral("no command given"));
  const QString command = args.takeFirst();
  // A linear search over kCommands. The first exact match runs, and every path through the loop
  // body after a match returns.
  for (const TCliCommand& c : kCommands) {
    if (command != QLatin1String(c.name)) continue;
    int status = c.run(args);
    // What could not be written is a failure, whatever the command did.
    QString why;
    // Checked after every command. A command that returned 0 but whose output could not be written
    // exits 1, and any other status is kept. The message is added only when the command has not
    // already said it, so the failure is said once.
    if (!CliOutputWritten(&why)) {
      if (!CliOutputFailureWasSaid())
        CliErr(QStringLiteral("velmora-cli: ") + command + QStringLiteral(": the output could not be written: ") + why);
      if (status == 0) status = 1;
    }
    // kCliCannotOpen becomes exit 2 without the usage line, since the cause is the database and
    // not the arguments.
    if (status == kCliCannotOpen) return 2;
    // A 2 from the command is reported as one usage line with CliUsageReason's text, or "wrong
    // arguments" when it is empty. For example, a reason of "move needs --room NAME" gives
    // velmora-cli: move: move needs --room NAME (see velmora-cli --help).
    if (status == 2) {
      const QString why = CliUsageReason();
      return usageError(command + QStringLiteral(": ") +
                        (why.isEmpty() ? QStringLiteral("wrong arguments") : why));
    }
    // Any other status, 0, 1 or a code of the command's own, is the exit status as it stands.
    return status;
  }
  // No row matched. For example, velmora-cli bok prints velmora-cli: unknown command bok (see
  // velmora-cli --help) and exits 2.
  return usageError(QStringLiteral("unknown command ") + command);
}
