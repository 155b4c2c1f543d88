// velmora-cli's documents: the invoice and the receipt of a stored reservation.
#include <QFileInfo>

#include "data/FrameManagerClasses.h"
#include "data/engine/FailureUtils.h"
#include "data/engine/MainDM.h"
#include "documents/PDFUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "tools/CliCommon.h"

namespace {

// TDocument is built from the file name, services and reservation, and must offer Generate,
// Warning and FailureReason; CliInvoice and CliReceipt choose the PDF class.
template <class TDocument>
int WriteDocument(const QStringList& args, const QString& documentName) {
  if (args.size() != 2) return CliUsageError(documentName + QStringLiteral(" takes a reservation code and a file"));
  const QString& code = args[0];
  const QString& fileName = args[1];
  TMainDataModule dataModule;
  // Unlike the other commands, no login or right check happens here; only the connection is
  // opened.
  TFrameManager manager(&dataModule);
  if (!dataModule.MainConnection.Connected()) {
    CliErr(dataModule.LastError());
    return 1;
  }
  try {
    // Company texts, money format and captions as the program has them.
    manager.InitCaches();
  } catch (const EDatabaseError& e) {
    CliErr(QString::fromStdString(e.what()));
    return 1;
  }
  // The global FrameManager is pointed at this manager before the document is made.
  FrameManager = &manager;
  TReservation reservation;
  if (const TResult read = manager.LoadReservationByCode(&reservation, code); !read) {
    CliErr(read.IsFailed() ? WithCause(QStringLiteral("The reservation could not be read"), read.Why())
                           : QStringLiteral("No reservation with code ") + code);
    return 1;
  }
  TReservationServiceList services;
  // If the services cannot be read, the command stops before any file is touched.
  if (!manager.LoadReservationServices(&services, reservation.ID())) {
    CliErr(QStringLiteral("The services of ") + code + QStringLiteral(" could not be read (") +
           manager.ReadFailureCause() + QStringLiteral("); no ") + documentName + QStringLiteral(" was written"));
    return 1;
  }
  TDocument document(fileName, services, reservation);
  const bool written = document.Generate();
  // The warning is printed whether or not the document was written.
  if (!document.Warning().isEmpty()) CliErr(QStringLiteral("Warning: ") + document.Warning());
  if (!written) {
    const QString reason = document.FailureReason();
    CliErr(QStringLiteral("Cannot write the ") + documentName + QStringLiteral(" to ") + fileName +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    return 1;
  }
  CliOut(QStringLiteral("Wrote ") + QFileInfo(fileName).absoluteFilePath());
  return 0;
}

}  // namespace

int CliInvoice(QStringList args) { return WriteDocument<TPDFInvoice>(args, QStringLiteral("invoice")); }

int CliReceipt(QStringList args) { return WriteDocument<TPDFReceipt>(args, QStringLiteral("receipt")); }
