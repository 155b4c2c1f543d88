/*
 * Builds the Channels settings page: a table of the calendar feeds, fields for site, room and
 * address, and buttons that add, remove and sync feeds through ChannelFeeds and FrameManager.
 * FFeeds holds the feeds last read, and the table mirrors it row for row. Every action therefore
 * ends with LoadFeeds, which re-reads both. Each button first checks the right through Allowed,
 * and its effect is stored at once, which is why SaveOptions and HasChanges have nothing to do.
 */
#include "ui/settings/ChannelOptionFrm.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/RoomDSClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {
// The table columns in display order. kColumnCount closes the list and sizes both the table and
// the cell array built for each row.
enum TColumn { colSite, colRoom, colAddress, colLastSync, colLastResult, kColumnCount };
}  // namespace

TChannelOptionFrame::TChannelOptionFrame(QWidget* parent)
    : TOptionBaseFrame(QStringLiteral("ChannelOptionFrame"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The table starts with no rows, and LoadFeeds sets the count. Selection is one whole row, which
  // RemoveClick reads through currentRow.
  grdFeeds = new QTableWidget(0, kColumnCount, this);
  grdFeeds->setObjectName(QStringLiteral("grdFeeds"));
  grdFeeds->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdFeeds->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells cannot be edited, so feeds change only through the buttons.
  grdFeeds->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdFeeds->verticalHeader()->hide();
  grdFeeds->horizontalHeader()->setStretchLastSection(true);
  grdFeeds->setMinimumSize(620, 160);
  layout->addWidget(grdFeeds, 1);

  auto* grid = new QGridLayout;
  lblSite = new QLabel(this);
  lblSite->setObjectName(QStringLiteral("lblSite"));
  edtSite = new QLineEdit(this);
  edtSite->setObjectName(QStringLiteral("edtSite"));
  LimitTextField(edtSite);
  lblSite->setBuddy(edtSite);
  lblRoom = new QLabel(this);
  lblRoom->setObjectName(QStringLiteral("lblRoom"));
  cbbRoom = new QComboBox(this);
  cbbRoom->setObjectName(QStringLiteral("cbbRoom"));
  lblRoom->setBuddy(cbbRoom);
  lblAddress = new QLabel(this);
  lblAddress->setObjectName(QStringLiteral("lblAddress"));
  edtAddress = new QLineEdit(this);
  edtAddress->setObjectName(QStringLiteral("edtAddress"));
  LimitTextField(edtAddress);
  lblAddress->setBuddy(edtAddress);
  grid->addWidget(lblSite, 0, 0);
  grid->addWidget(edtSite, 0, 1);
  grid->addWidget(lblRoom, 0, 2);
  grid->addWidget(cbbRoom, 0, 3);
  grid->addWidget(lblAddress, 1, 0);
  grid->addWidget(edtAddress, 1, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  btnAdd = new QPushButton(this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnRemove = new QPushButton(this);
  btnRemove->setObjectName(QStringLiteral("btnRemove"));
  btnSync = new QPushButton(this);
  btnSync->setObjectName(QStringLiteral("btnSync"));
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnRemove);
  buttons->addStretch(1);
  buttons->addWidget(btnSync);
  layout->addLayout(buttons);
  memResult = new QPlainTextEdit(this);
  memResult->setObjectName(QStringLiteral("memResult"));
  memResult->setReadOnly(true);
  memResult->setMaximumHeight(90);
  layout->addWidget(memResult);

  connect(btnAdd, &QPushButton::clicked, this, &TChannelOptionFrame::AddClick);
  connect(btnRemove, &QPushButton::clicked, this, &TChannelOptionFrame::RemoveClick);
  connect(btnSync, &QPushButton::clicked, this, &TChannelOptionFrame::SyncClick);
  ApplyCaptions();
  LoadOptions();
}

QString TChannelOptionFrame::GetCaption(const QString& ident, const QString& def) const {
  return Caption(objectName(), ident, def);
}

QString TChannelOptionFrame::PageCaption() const { return GetCaption(QStringLiteral("Caption"), QStringLiteral("Channels")); }

void TChannelOptionFrame::ApplyCaptions() {
  grdFeeds->setHorizontalHeaderLabels({GetCaption(QStringLiteral("colSite"), QStringLiteral("Site")),
                                       GetCaption(QStringLiteral("colRoom"), QStringLiteral("Room")),
                                       GetCaption(QStringLiteral("colAddress"), QStringLiteral("Address")),
                                       GetCaption(QStringLiteral("colLastSync"), QStringLiteral("Last sync")),
                                       GetCaption(QStringLiteral("colLastResult"), QStringLiteral("Result"))});
  lblSite->setText(GetCaption(lblSite->objectName(), QStringLiteral("Site na&me")));
  lblRoom->setText(GetCaption(lblRoom->objectName(), QStringLiteral("&Room")));
  lblAddress->setText(GetCaption(lblAddress->objectName(), QStringLiteral("&URL or file")));
  btnAdd->setText(GetCaption(btnAdd->objectName(), QStringLiteral("Add &feed")));
  btnRemove->setText(GetCaption(btnRemove->objectName(), QStringLiteral("Remo&ve feed")));
  btnSync->setText(GetCaption(btnSync->objectName(), QStringLiteral("S&ync now")));
}

void TChannelOptionFrame::LoadOptions() {
  TRoomList rooms;
  // A failed read is reported by SayIfNotRead, and the combo is then filled from whatever rooms
  // holds. The feeds are loaded either way.
  SayIfNotRead(FrameManager->SearchRooms(&rooms, QString()), this);
  cbbRoom->clear();
  QStringList names;
  for (const auto& room : rooms) names << room->Name();
  // Rooms are offered sorted by name, so a combo index means nothing; AddClick passes the chosen
  // name as text.
  names.sort();
  cbbRoom->addItems(names);
  LoadFeeds();
}

void TChannelOptionFrame::LoadFeeds() {
  // On a failed read the cause replaces whatever memResult showed, such as a sync report. The
  // table is still rebuilt from what FFeeds holds.
  if (!ChannelFeeds::LoadFeeds(FrameManager, &FFeeds))
    memResult->setPlainText(WithCause(GetCaption(QStringLiteral("NotRead"), QStringLiteral("The feeds could not be read.")),
                                      FrameManager->ReadFailureCause()));
  // setRowCount drops any surplus rows with their items, so a removed feed leaves no stale row
  // behind.
  grdFeeds->setRowCount(static_cast<int>(FFeeds.size()));
  for (int row = 0; row < static_cast<int>(FFeeds.size()); ++row) {
    const TChannelFeed& f = FFeeds[static_cast<size_t>(row)];
    // The grid shows only the result's first line. For a result of "2 added" followed by conflict
    // lines, the cell shows "2 added" and its tooltip shows the whole text.
    const QString result = f.LastResult.section(QLatin1Char('\n'), 0, 0);
    const QString cells[kColumnCount] = {f.SiteName, f.Room, f.Address, f.LastSync, result};
    for (int column = 0; column < kColumnCount; ++column) {
      // setItem takes ownership and replaces any item already in that cell.
      auto* item = new QTableWidgetItem(cells[column]);
      item->setToolTip(column == colLastResult ? f.LastResult : cells[column]);
      grdFeeds->setItem(row, column, item);
    }
  }
  grdFeeds->resizeColumnsToContents();
  // A long address is cut (its tip shows it whole), so that the result keeps the room.
  grdFeeds->setColumnWidth(colAddress, std::min(grdFeeds->columnWidth(colAddress), 160));
  grdFeeds->setColumnWidth(colLastResult, std::min(grdFeeds->columnWidth(colLastResult), 240));
}

void TChannelOptionFrame::FocusFirstField() { edtSite->setFocus(); }

// Checked on each click. When the right is missing, a message is shown and the caller returns with
// nothing changed.
bool TChannelOptionFrame::Allowed() {
  if (FrameManager->HasRight(QLatin1String(ChannelFeeds::kFormName), QLatin1String(ChannelFeeds::kActionName)))
    return true;
  ShowInfo(GetCaption(QStringLiteral("NoRight"), QStringLiteral("You have no right to keep the booking sites' feeds.")),
           this);
  return false;
}

void TChannelOptionFrame::AddClick() {
  if (!Allowed()) return;
  QString reason;
  // When the add is refused, the fields stay as typed and reason carries the text that is shown.
  if (!ChannelFeeds::AddFeed(FrameManager, edtSite->text(), cbbRoom->currentText(), edtAddress->text(), nullptr,
                             &reason)) {
    ShowInfo(reason, this);
    return;
  }
  // On success only the address is cleared; site and room stay for the next feed.
  edtAddress->clear();
  LoadFeeds();
}

void TChannelOptionFrame::RemoveClick() {
  const int row = grdFeeds->currentRow();
  // With no selection (row -1), or a row past FFeeds, the method returns before the right check,
  // so no message appears.
  if (row < 0 || row >= static_cast<int>(FFeeds.size()) || !Allowed()) return;
  // The feed is picked by its ID from FFeeds, which lines up with the table because LoadFeeds
  // fills both in the same order.
  if (!ChannelFeeds::RemoveFeed(FrameManager, FFeeds[static_cast<size_t>(row)].ID)) {
    ShowInfo(WithCause(GetCaption(QStringLiteral("NotRemoved"), QStringLiteral("The feed could not be removed.")),
                       FrameManager->FailureCause()),
             this);
    return;
  }
  LoadFeeds();
}

void TChannelOptionFrame::SyncClick() {
  if (!Allowed()) return;
  QStringList lines;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A fetch waits for the site in an event loop of its own: the dialog takes no click
  // meanwhile (a second sync, or closing it under the running one).
  QWidget* dialog = window();
  dialog->setEnabled(false);
  // Feeds are synced one after another in FFeeds order. Each adds a "site, room: summary" line,
  // followed by one indented line for each conflict.
  for (const TChannelFeed& feed : FFeeds) {
    const TFeedSyncResult result = ChannelFeeds::SyncFeed(FrameManager, feed);
    lines << QStringLiteral("%1, %2: %3").arg(feed.SiteName, feed.Room, result.Summary());
    for (const TFeedConflict& c : result.Conflicts) lines << QStringLiteral("  ") + c.Text();
  }
  // The loop has no exit of its own, so the dialog is re-enabled and the cursor restored once
  // every feed is done.
  dialog->setEnabled(true);
  QApplication::restoreOverrideCursor();
  // The report is shown before LoadFeeds. If the re-read then fails, its message replaces the
  // report.
  memResult->setPlainText(lines.join(QLatin1Char('\n')));
  LoadFeeds();
}
