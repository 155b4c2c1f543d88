#pragma once
#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <vector>

// Characters up to code 128 unchanged; 129..255 as \'hh (upper-case hex); above 255
// as \uN? (the header's \uc1 tells readers to skip the one "?" fallback).
QString RtfEscape(const QString& text);
// Bold Verdana 7 pt in dark blue (0, 0, 128).
QString RtfGroupNodeText(const QString& text);
// Plain Verdana 8 pt; with count >= 0 followed by "(count)" in blue (0, 0, 255), the
// text bold when bold is true.
QString RtfItemNodeText(const QString& text, int count, bool bold);

// One stretch of text with one look. An invalid color means the view's text colour.
struct TRtfRun {
  QString text;
  bool bold = false;
  QColor color;
  QString family;
  double points = 12.0;
};

// The runs of an RTF text in the subset the tree cells use: groups, font and colour
// tables, \f, \fs, \b, \b0, \cf, \plain, \par, \tab, \'hh, \uN and escaped \ { }.
// Unknown control words are ignored; text that is not RTF is one plain run.
std::vector<TRtfRun> ParseRtfRuns(const QString& rtf);
// The runs' texts joined.
QString RtfPlainText(const QString& rtf);

// Paints a cell whose display text is one of the texts above (other texts as usual).
class TRtfItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
  Q_DISABLE_COPY(TRtfItemDelegate)

 public:
  explicit TRtfItemDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
