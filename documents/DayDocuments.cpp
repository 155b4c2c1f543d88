/*
 * Draws the guest registration card and the end-of-day report as PDF pages through a TPDFWriter;
 * the Write... functions create a Qt writer, turn on compression, set the file name and hand it to
 * the matching Draw... function. Captions come from the frame manager when one exists, otherwise
 * from the built-in English defaults, and company lines from the company settings or their
 * defaults. Both documents open with the same centred hotel header and end through Finish, which
 * hands back the writer's failure reason. MissingIdentityFields names, by their card captions, the
 * identity values a guest still lacks.
 */
#include "documents/DayDocuments.h"

#include <QDate>

#include "data/DayCloseUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "documents/PDFUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReservationDSClasses.h"

namespace {

// Left and right margin in points; a report row is moved to a new page when y has passed
// kPageBottom.
constexpr double kMargin = 48;
constexpr double kPageBottom = 842 - 56;

// def is passed as the fallback caption, and it is used directly when there is no FrameManager.
QString Text(const char* form, const char* ident, const char* def) {
  const QString fallback = QString::fromUtf8(def);
  return FrameManager ? FrameManager->GetCaption(QLatin1String(form), QLatin1String(ident), fallback) : fallback;
}

QString CardText(const char* ident, const char* def) { return Text("RegistrationCard", ident, def); }

// Without a FrameManager the setting's default from TFrameManager is used instead.
QString Company(const char* ident) {
  const QString name = QLatin1String(ident);
  return FrameManager ? FrameManager->GetCompanySetting(name) : TFrameManager::CompanySettingDefault(name);
}

// The hotel's name and its lines, centred at the top; the y under them.
double DrawHotelHeader(TPDFWriter& w) {
  const QString font = PDFFontFamily();
  const double width = w.PageWidth();
  // Blank texts are skipped, so an unset company line leaves its row empty.
  auto centre = [&](double y, const QString& text) {
    if (!text.trimmed().isEmpty()) w.TextOut((width - w.TextWidth(text)) / 2, y, text);
  };
  w.SetActiveFont(font, pfsBold, 16);
  centre(40, Company("Name"));
  w.SetActiveFont(font, pfsRegular, 9);
  centre(64, Company("Address"));
  centre(77, Company("City"));
  // Blank contact lines are dropped before joining, so a lone Email prints with no stray
  // separator.
  QStringList contact;
  for (const char* ident : {"Phone", "Email"})
    if (const QString line = Company(ident); !line.trimmed().isEmpty()) contact << line;
  centre(90, contact.join(QStringLiteral("  \u00b7  ")));
  w.SetLineWidth(1);
  w.NoDash();
  // A rule across the page under the header; 124 leaves 16 points below it for the title.
  w.MoveTo(kMargin, 108);
  w.LineTo(width - kMargin, 108);
  w.Stroke();
  return 124;
}

// reason is written only when the document fails and a pointer was given.
bool Finish(TPDFWriter& w, QString* reason) {
  const bool written = w.EndDoc();
  if (!written && reason) *reason = w.FailureReason();
  return written;
}

// The first ten characters of the text.
QString Day(const QString& dateTime) { return dateTime.left(10); }

}  // namespace

// Values holding only spaces count as missing; the captions match the card's labels and follow
// this order, and an empty list means nothing is missing.
QStringList MissingIdentityFields(const TGuest& guest) {
  const std::pair<QString, QString> fields[] = {
      {guest.Nationality(), CardText("Nationality", "Nationality")},
      {guest.BirthDate(), CardText("BirthDate", "Date of birth")},
      {guest.IDType(), CardText("IDType", "Document type")},
      {guest.IDNumber(), CardText("IDNumber", "Document number")},
      {guest.IDCountry(), CardText("IDCountry", "Issuing country")},
      {guest.IDExpiry(), CardText("IDExpiry", "Expiry date")},
  };
  QStringList missing;
  for (const auto& [value, caption] : fields)
    if (value.trimmed().isEmpty()) missing << caption;
  return missing;
}

bool DrawRegistrationCard(TPDFWriter* writer, const TReservation& reservation, const TGuest& guest, QString* reason) {
  TPDFWriter& w = *writer;
  const QString title = CardText("Title", "Registration Card");
  w.SetDocumentInfo(title, title + QStringLiteral(" ") + reservation.Code(), Company("Name"), QStringLiteral("Velmora"),
                    QString());
  // When the document cannot begin, nothing is drawn and the writer's reason is passed back.
  if (!w.BeginDoc()) {
    if (reason) *reason = w.FailureReason();
    return false;
  }
  const QString font = PDFFontFamily();
  double y = DrawHotelHeader(w);
  w.SetActiveFont(font, pfsBold, 14);
  w.TextOut((w.PageWidth() - w.TextWidth(title)) / 2, y, title);
  y += 34;

  // Values start at a fixed x; headings advance y by 20 and fields by 17.
  const double valueX = 210;
  auto heading = [&](const QString& text) {
    w.SetActiveFont(font, pfsBold, 11);
    w.TextOut(kMargin, y, text);
    y += 20;
  };
  auto field = [&](const QString& label, const QString& value) {
    w.SetActiveFont(font, pfsRegular, 10);
    w.TextOut(kMargin + 8, y, label + QLatin1Char(':'));
    w.SetActiveFont(font, pfsBold, 10);
    w.TextOut(valueX, y, value);
    y += 17;
  };

  heading(CardText("StayHeading", "Stay"));
  field(CardText("Reservation", "Reservation"), reservation.Code());
  field(CardText("Room", "Room"), reservation.Room());
  field(CardText("Arrival", "Arrival"), Day(reservation.CheckInDate()));
  field(CardText("Departure", "Departure"), Day(reservation.CheckOutDate()));
  field(CardText("Guests", "Adults / children"),
        QStringLiteral("%1 / %2").arg(reservation.AdultNum()).arg(reservation.ChildNum()));
  y += 10;

  heading(CardText("GuestHeading", "Guest"));
  // The reservation's guest name is used when the guest record has no name.
  field(CardText("Name", "Name"), guest.Name().isEmpty() ? reservation.GuestName() : guest.Name());
  QStringList address;
  // Parts are trimmed and blank ones dropped, so only Address and City give "Address, City".
  for (const QString& part : {guest.Address(), guest.PostCode(), guest.City(), guest.State()})
    if (!part.trimmed().isEmpty()) address << part.trimmed();
  field(CardText("Address", "Address"), address.join(QStringLiteral(", ")));
  field(CardText("Country", "Country"), guest.Country());
  field(CardText("Nationality", "Nationality"), guest.Nationality());
  field(CardText("BirthDate", "Date of birth"), guest.BirthDate());
  field(CardText("Email", "E-mail"), guest.Email());
  field(CardText("Phone", "Phone"), guest.Phone1());
  y += 10;

  heading(CardText("IdentityHeading", "Identity document"));
  field(CardText("IDType", "Document type"), guest.IDType());
  field(CardText("IDNumber", "Document number"), guest.IDNumber());
  field(CardText("IDCountry", "Issuing country"), guest.IDCountry());
  field(CardText("IDExpiry", "Expiry date"), guest.IDExpiry());
  // Leaves 60 points of space above the signature lines.
  y += 60;

  // The signature: a line for it, the date beside.
  w.SetLineWidth(0.8);
  w.NoDash();
  w.MoveTo(kMargin, y);
  w.LineTo(kMargin + 240, y);
  w.Stroke();
  // The second line, for the date, runs from kMargin + 300 to the right margin.
  w.MoveTo(kMargin + 300, y);
  w.LineTo(w.PageWidth() - kMargin, y);
  w.Stroke();
  w.SetActiveFont(font, pfsRegular, 9);
  w.TextOut(kMargin, y + 6, CardText("Signature", "Guest's signature"));
  w.TextOut(kMargin + 300, y + 6, CardText("SignedOn", "Date"));
  return Finish(w, reason);
}

bool WriteRegistrationCard(const QString& fileName, const TReservation& reservation, const TGuest& guest,
                           QString* reason) {
  std::unique_ptr<TPDFWriter> writer = CreateQtPDFWriter();
  writer->SetCompression(true);
  writer->SetFileName(fileName);
  return DrawRegistrationCard(writer.get(), reservation, guest, reason);
}

bool DrawEndOfDayReport(TPDFWriter* writer, const TDayClose& close, QString* reason) {
  TPDFWriter& w = *writer;
  const QString title = Text("DayCloseSectionForm", "grpGroups", "End-of-Day Report");
  w.SetDocumentInfo(title, title + QStringLiteral(" ") + DateToStr(close.Day), Company("Name"),
                    QStringLiteral("Velmora"), QString());
  if (!w.BeginDoc()) {
    if (reason) *reason = w.FailureReason();
    return false;
  }
  const QString font = PDFFontFamily();
  double y = DrawHotelHeader(w);
  w.SetActiveFont(font, pfsBold, 14);
  w.TextOut(kMargin, y, title + QStringLiteral("  ") + DateToStr(close.Day));
  y += 22;
  w.SetActiveFont(font, pfsRegular, 9);
  // A closed day fills %1 with ClosedBy and %2 with ClosedTime.
  w.TextOut(kMargin, y,
            close.Closed ? Text("DayCloseSectionForm", "ClosedBy", "Closed by %1 at %2.").arg(close.ClosedBy, close.ClosedTime)
                         : Text("DayCloseSectionForm", "NotClosedYet", "Not closed yet: the figures as they are now."));
  y += 24;

  // Item, quantity, amount, ratio; a section's name heads its rows.
  const double right = w.PageWidth() - kMargin;
  // Right edges of the quantity and amount columns; the ratio column ends at the right margin, and
  // rightText aligns each text's end on its edge.
  const double quantityRight = right - 170, amountRight = right - 70;
  auto rightText = [&](double x, const QString& text) { w.TextOut(x - w.TextWidth(text), y, text); };
  QString section;
  for (const QStringList& row : close.Rows) {
    // Columns are section, item, quantity, amount and ratio; shorter rows are skipped.
    if (row.size() < 5) continue;
    // The page check comes before the row, so a row starting past kPageBottom goes to the top of a
    // new page at 48.
    if (y > kPageBottom) {
      w.NewPage();
      y = 48;
    }
    // A heading is drawn only when column 0 changes, so a section that returns after another one
    // is headed again.
    if (row[0] != section) {
      section = row[0];
      y += 6;
      w.SetActiveFont(font, pfsBold, 11);
      w.TextOut(kMargin, y, section);
      y += 18;
    }
    // A row is bold when its item equals the Total caption, compared in its current language.
    const bool total = row[1] == Text("DayCloseSectionForm", "TotalItem", "Total");
    w.SetActiveFont(font, total ? pfsBold : pfsRegular, 9);
    w.TextOut(kMargin + 10, y, row[1]);
    if (!row[2].isEmpty()) rightText(quantityRight, FormatFloat(QStringLiteral(",0"), row[2].toDouble()));
    if (!row[3].isEmpty()) rightText(amountRight, FormatMoneyValue(row[3].toDouble()));
    if (!row[4].isEmpty()) rightText(right, FormatFloat(QStringLiteral(",0.00%"), row[4].toDouble()));
    y += 14;
  }
  return Finish(w, reason);
}

// Same steps as WriteRegistrationCard, for the end-of-day report.
bool WriteEndOfDayReport(const QString& fileName, const TDayClose& close, QString* reason) {
  std::unique_ptr<TPDFWriter> writer = CreateQtPDFWriter();
  writer->SetCompression(true);
  writer->SetFileName(fileName);
  return DrawEndOfDayReport(writer.get(), close, reason);
}
