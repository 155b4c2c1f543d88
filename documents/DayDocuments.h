#pragma once
// The registration card a guest signs at check-in and the end-of-day report, drawn
// through TPDFWriter (a file, or a printer's pages), in the caption language.
#include <QString>
#include <QStringList>
#include <memory>

class TGuest;
class TPDFWriter;
class TReservation;
struct TDayClose;

// The identity fields a registration card asks for that the guest lacks, as their
// captions ("Nationality", "Date of birth", ...), in the card's order; empty when none.
QStringList MissingIdentityFields(const TGuest& guest);

// Draws the registration card of the stay and its guest with writer: the hotel's
// header, the stay, the guest's identity and a line for the signature. With no file
// name the writer draws on its target (a printer). False when the document could not
// be begun or written (why in *reason when given).
bool DrawRegistrationCard(TPDFWriter* writer, const TReservation& reservation, const TGuest& guest,
                          QString* reason = nullptr);
// The card written to fileName (whole or not at all).
bool WriteRegistrationCard(const QString& fileName, const TReservation& reservation, const TGuest& guest,
                           QString* reason = nullptr);

// Draws the end-of-day report of the close (its rows, who closed it and when, or that
// the day is not closed yet) with writer; as DrawRegistrationCard.
bool DrawEndOfDayReport(TPDFWriter* writer, const TDayClose& close, QString* reason = nullptr);
bool WriteEndOfDayReport(const QString& fileName, const TDayClose& close, QString* reason = nullptr);
