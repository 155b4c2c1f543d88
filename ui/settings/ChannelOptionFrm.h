#pragma once
#include <vector>

#include "data/ChannelFeeds.h"
#include "ui/settings/OptionBaseFrm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The Channels page of the settings dialog (component name "ChannelOptionFrame"): the
// booking sites' calendar feeds, one per site and room, with their last sync and its
// result. Add, Remove and Sync now act at once (OK and Cancel do not take them back)
// and need the right to keep the feeds. Sync now lists the conflicts it met below.
class TChannelOptionFrame : public TOptionBaseFrame {
  Q_OBJECT
  Q_DISABLE_COPY(TChannelOptionFrame)

 public:
  explicit TChannelOptionFrame(QWidget* parent = nullptr);

  void LoadOptions() override;
  void FocusFirstField() override;
  bool SaveOptions() override { return true; }
  bool HasChanges() const override { return false; }
  QString PageCaption() const override;

  void AddClick();
  void RemoveClick();
  void SyncClick();

 private:
  QString GetCaption(const QString& ident, const QString& def) const;
  void ApplyCaptions();
  bool Allowed();
  void LoadFeeds();

  std::vector<TChannelFeed> FFeeds;
  QTableWidget* grdFeeds;
  QLabel* lblSite;
  QLineEdit* edtSite;
  QLabel* lblRoom;
  QComboBox* cbbRoom;
  QLabel* lblAddress;
  QLineEdit* edtAddress;
  QPushButton* btnAdd;
  QPushButton* btnRemove;
  QPushButton* btnSync;
  QPlainTextEdit* memResult;
};
