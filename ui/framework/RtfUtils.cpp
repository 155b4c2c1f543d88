/*
 * Builds, reads and paints the small RTF texts that tree cells display. The builders join a fixed
 * header, a font table, a colour table and the escaped text. ParseRtfRuns turns such a text back
 * into runs, one per stretch of equal bold, colour, font family and size, with "\n" inside a run
 * for \par and \line. TRtfItemDelegate parses a cell's display text on every paint and size
 * request, measures the runs with RunsSize and draws them line by line. Text that does not start
 * with "{\rtf" goes to the standard delegate untouched.
 */
#include "ui/framework/RtfUtils.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyle>

namespace {

// Font 0 is Verdana, and \deff0 makes it the font that \plain returns to.
const QString kHeader =
    QStringLiteral(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Verdana;}})");
// The leading ";" is entry 0, the auto colour, so \cf1 picks the one explicit colour in either
// table.
const QString kGroupColors = QStringLiteral(R"({\colortbl ;\red0\green0\blue128;})");
const QString kItemColors = QStringLiteral(R"({\colortbl ;\red0\green0\blue255;})");

// Only the opening is checked; a text that starts this way is parsed however the rest looks.
bool IsRtf(const QString& text) { return text.startsWith(QLatin1String("{\\rtf")); }

// The reader's state, saved at "{" and restored at "}".
struct TState {
  // Where characters go: Text makes runs, FontTable collects names, ColorTable ends entries at
  // ";", and Skip drops them.
  enum class TDest { Text, FontTable, ColorTable, Skip };
  TDest Dest = TDest::Text;
  bool Bold = false;
  int Color = 0;
  int Font = 0;
  // Font size in half points, as \fs gives it: 24 is 12 pt, the same as the TRtfRun default.
  int HalfPoints = 24;
  int SkipAfterUnicode = 1;
};

// Makes a single pass over the text with FPos as the cursor. Font names, colours and runs pile up
// in members, so each reader serves one Read call on the string it references.
class TRtfReader {
 public:
  explicit TRtfReader(const QString& rtf) : FText(rtf) {}

  std::vector<TRtfRun> Read() {
    // Each "{" saves a copy of the current state, so a \b or \cf inside {...} ends with its group.
    std::vector<TState> stack;
    TState state;
    int pendingSkip = 0;  // fallback characters still to drop after \uN
    while (FPos < FText.size()) {
      const QChar c = FText[FPos++];
      if (c == QLatin1Char('{')) {
        stack.push_back(state);
        // Lets Control know that a control word is the first thing in its group, where destination
        // words such as \stylesheet stand.
        FGroupStart = true;
        continue;
      }
      if (c == QLatin1Char('}')) {
        // The last font entry may close with "}" instead of ";"; this stores it.
        if (state.Dest == TState::TDest::FontTable) EndFontName();
        // A "}" with no open group ends reading; the outermost group's own "}" still finds its
        // saved state and pops it.
        if (stack.empty()) break;
        state = stack.back();
        stack.pop_back();
        FGroupStart = false;
        continue;
      }
      // Raw line breaks in RTF source are layout only; paragraph breaks come from \par and \line.
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
      if (c != QLatin1Char('\\')) {
        FGroupStart = false;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        Put(state, c);
        continue;
      }
      // A lone backslash at the very end is dropped.
      if (FPos >= FText.size()) break;
      const QChar next = FText[FPos];
      // The two hex digits after the apostrophe give a code from 0 to 255, so "\'E9" puts U+00E9.
      // FPos then skips the apostrophe and both digits.
      if (next == QLatin1Char('\'')) {
        const bool ok = FPos + 2 < FText.size();
        const int code = ok ? FText.mid(FPos + 1, 2).toInt(nullptr, 16) : 0;
        FPos += 3;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        Put(state, QChar(code));
        continue;
      }
      if (!next.isLetter()) {
        ++FPos;
        if (next == QLatin1Char('*')) state.Dest = TState::TDest::Skip;
        else if (next == QLatin1Char('~')) Put(state, QChar(0x00A0));
        else if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}'))
          Put(state, next);
        continue;
      }
      QString word;
      while (FPos < FText.size() && FText[FPos].isLetter()) word += FText[FPos++];
      bool hasParam = false;
      int param = 0;
      int sign = 1;
      if (FPos < FText.size() && FText[FPos] == QLatin1Char('-')) {
        sign = -1;
        ++FPos;
      }
      while (FPos < FText.size() && FText[FPos].isDigit()) {
        hasParam = true;
        param = param * 10 + FText[FPos++].digitValue();
      }
      param *= sign;
      // A space ends the control word and is not part of the text.
      if (FPos < FText.size() && FText[FPos] == QLatin1Char(' ')) ++FPos;
      // Read before clearing, so only the first control word after "{" counts as a group start.
      const bool groupStart = FGroupStart;
      FGroupStart = false;
      if (word == QLatin1String("u") && hasParam) {
        Put(state, QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
        pendingSkip = state.SkipAfterUnicode;
      } else {
        Control(state, word, hasParam, param, groupStart);
      }
    }
    return std::move(FRuns);
  }

 private:
  // Applies one control word to the state; any other word, and its parameter, is ignored. A
  // missing parameter counts as 0 except where hasParam is checked.
  void Control(TState& state, const QString& word, bool hasParam, int param, bool groupStart) {
    if (word == QLatin1String("fonttbl")) {
      state.Dest = TState::TDest::FontTable;
    } else if (word == QLatin1String("colortbl")) {
      state.Dest = TState::TDest::ColorTable;
      // The components are reset so that a ";" with none before it yields the auto entry.
      FRed = FGreen = FBlue = -1;
    } else if (word == QLatin1String("red")) {
      FRed = param;
    } else if (word == QLatin1String("green")) {
      FGreen = param;
    } else if (word == QLatin1String("blue")) {
      FBlue = param;
    } else if (word == QLatin1String("deff")) {
      FDefaultFont = param;
      // \deff also sets the current font, and \plain goes back to it.
      state.Font = param;
    } else if (word == QLatin1String("f")) {
      // Inside the font table, \fN numbers the name that follows; elsewhere it switches the font
      // of the runs.
      if (state.Dest == TState::TDest::FontTable) FFontNumber = param;
      else state.Font = param;
    } else if (word == QLatin1String("fs")) {
      // \fs without a positive number keeps the size, so a run never gets zero or negative points.
      if (hasParam && param > 0) state.HalfPoints = param;
    } else if (word == QLatin1String("b")) {
      // A bare \b turns bold on and \b0 turns it off.
      state.Bold = !hasParam || param != 0;
    } else if (word == QLatin1String("cf")) {
      state.Color = param;
    } else if (word == QLatin1String("plain")) {
      state.Bold = false;
      state.Color = 0;
      state.HalfPoints = 24;
      state.Font = FDefaultFont;
    } else if (word == QLatin1String("uc")) {
      state.SkipAfterUnicode = std::max(0, param);
    } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
      Put(state, QLatin1Char('\n'));
    } else if (word == QLatin1String("tab")) {
      Put(state, QLatin1Char('\t'));
    } else if (groupStart && (word == QLatin1String("stylesheet") || word == QLatin1String("info") ||
                              word == QLatin1String("pict") || word == QLatin1String("header") ||
                              word == QLatin1String("footer"))) {
      // These destinations are skipped only when they open a group, as in "{\stylesheet ...}"; the
      // same word anywhere else has no effect.
      state.Dest = TState::TDest::Skip;
    }
  }

  // Trims the collected name and stores it under the current \fN number; a name that is blank
  // after trimming is dropped. "{\f0\fnil\fcharset0 Verdana;}" gives font 0 = "Verdana", because
  // the space after \fcharset0 is eaten as the word's delimiter.
  void EndFontName() {
    if (!FFontName.trimmed().isEmpty()) FFonts.insert(FFontNumber, FFontName.trimmed());
    FFontName.clear();
  }

  // Sends one character to the current destination. In Text it extends the last run when the look
  // matches and starts a new run otherwise, so "ab" in one look is one run.
  void Put(const TState& state, QChar c) {
    switch (state.Dest) {
      case TState::TDest::Skip:
        return;
      case TState::TDest::FontTable:
        if (c == QLatin1Char(';')) EndFontName();
        else FFontName += c;
        return;
      case TState::TDest::ColorTable:
        // With the builders' table "{\colortbl ;\red0\green0\blue128;}", the first ";" adds entry
        // 0 as auto and the second adds (0, 0, 128) as entry 1.
        if (c == QLatin1Char(';')) {
          // An entry without components is the "auto" colour.
          FColors.push_back(FRed < 0 && FGreen < 0 && FBlue < 0
                                ? QColor()
                                : QColor(std::max(0, FRed), std::max(0, FGreen), std::max(0, FBlue)));
          FRed = FGreen = FBlue = -1;
        }
        return;
      case TState::TDest::Text:
        break;
    }
    TRtfRun look;
    look.bold = state.Bold;
    // \cf0, or an index past the table, gives the invalid colour, which paint turns into the
    // palette's text colour.
    look.color = state.Color > 0 && state.Color < static_cast<int>(FColors.size())
                     ? FColors[static_cast<size_t>(state.Color)]
                     : QColor();
    // An unknown font number gives an empty family, and RunFont then keeps the view's family.
    look.family = FFonts.value(state.Font);
    // Converts half points to points: \fs16 gives 8.0.
    look.points = state.HalfPoints / 2.0;
    if (!FRuns.empty()) {
      TRtfRun& last = FRuns.back();
      if (last.bold == look.bold && last.color == look.color && last.family == look.family &&
          last.points == look.points) {
        last.text += c;
        return;
      }
    }
    look.text = c;
    FRuns.push_back(look);
  }

  const QString& FText;
  int FPos = 0;
  bool FGroupStart = false;
  QHash<int, QString> FFonts;
  int FFontNumber = 0;
  int FDefaultFont = 0;
  QString FFontName;
  std::vector<QColor> FColors;
  int FRed = -1, FGreen = -1, FBlue = -1;
  std::vector<TRtfRun> FRuns;
};

// The view's font with the run's look applied. An empty family or a points value of 0 keeps the
// base's value, which is how plain, non-RTF text keeps the view's size.
QFont RunFont(const QFont& base, const TRtfRun& run) {
  QFont font = base;
  if (!run.family.isEmpty()) font.setFamily(run.family);
  if (run.points > 0) font.setPointSizeF(run.points);
  font.setBold(run.bold);
  return font;
}

// Width of the widest line and height of all lines of the runs.
QSizeF RunsSize(const std::vector<TRtfRun>& runs, const QFont& base) {
  // width holds the widest finished line, while lineWidth and lineHeight track the line being
  // built, which may span several runs. Runs "Desk" and " (3)" with no "\n" make one line as wide
  // as both advances together and as tall as the taller font.
  qreal width = 0, lineWidth = 0, lineHeight = 0, height = 0;
  for (const TRtfRun& run : runs) {
    const QFontMetricsF metrics(RunFont(base, run));
    const QStringList lines = run.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        width = std::max(width, lineWidth);
        height += lineHeight;
        lineWidth = lineHeight = 0;
      }
      lineWidth += metrics.horizontalAdvance(lines[i]);
      lineHeight = std::max(lineHeight, metrics.height());
    }
  }
  // The last line has no "\n" after it, so it is counted here.
  return QSizeF(std::max(width, lineWidth), height + lineHeight);
}

}  // namespace

QString RtfEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const ushort code = c.unicode();
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
      // Otherwise a name such as "Desk {East}" would end the cell's group early.
      out += QLatin1Char('\\');
      out += c;
    } else if (code <= 128) {
      out += c;
    } else if (code <= 255) {
      out += QStringLiteral("\\'") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    } else {
      // Beyond one byte: the Unicode form, with "?" for readers that skip it.
      out += QStringLiteral("\\u") + QString::number(static_cast<short>(code)) + QLatin1Char('?');
    }
  }
  return out;
}

// \fs14 is 7 pt, \b makes the whole text bold and \cf1 picks the table's one colour. The closing
// "}" ends the group that the header opens.
QString RtfGroupNodeText(const QString& text) {
  return kHeader + kGroupColors + QStringLiteral(R"(\viewkind4\uc1\cf1\b\f0\fs14 )") + RtfEscape(text) +
         QLatin1Char('}');
}

// A count below 0 leaves the number out. Otherwise \b0 ends the bold before the count, and \cf1
// colours only the count. The space after \cf1 is the word's delimiter, so "Suite", 3, true reads
// as "Suite(3)" in RtfPlainText.
QString RtfItemNodeText(const QString& text, int count, bool bold) {
  const QString escaped = RtfEscape(text);
  if (count < 0)
    return kHeader + kItemColors + QStringLiteral(R"(\viewkind4\uc1\f0\fs16 )") + escaped + QLatin1Char('}');
  const QString number = QString::number(count);
  if (bold)
    return kHeader + kItemColors + QStringLiteral(R"(\viewkind4\uc1\b\f0\fs16 )") + escaped +
           QStringLiteral(R"(\b0\cf1 ()") + number + QStringLiteral(")}");
  return kHeader + kItemColors + QStringLiteral(R"(\viewkind4\uc1\f0\fs16 )") + escaped +
         QStringLiteral(R"(\cf1 ()") + number + QStringLiteral(")}");
}

// Non-RTF text becomes one run with points 0, so the view's own font size applies.
std::vector<TRtfRun> ParseRtfRuns(const QString& rtf) {
  if (!IsRtf(rtf)) {
    TRtfRun run;
    run.text = rtf;
    run.points = 0;
    return {run};
  }
  return TRtfReader(rtf).Read();
}

// Drops every format; \par and \line come out as "\n".
QString RtfPlainText(const QString& rtf) {
  QString text;
  for (const TRtfRun& run : ParseRtfRuns(rtf)) text += run.text;
  return text;
}

// ---- TRtfItemDelegate ----

TRtfItemDelegate::TRtfItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// The style draws the cell without its text, then the runs are drawn by hand into the text
// rectangle.
void TRtfItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (!IsRtf(opt.text)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const std::vector<TRtfRun> runs = ParseRtfRuns(opt.text);
  // Cleared so that drawControl paints background, selection, focus and icon but not the raw RTF.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // Background, selection, focus and icon as for any cell; the text is ours.
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  // Inset 2 pixels on each side; sizeHint adds 8 to the width to leave room for this.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);

  const bool selected = opt.state & QStyle::State_Selected;
  // The colour group follows the cell's state (disabled, active window or inactive), so selected
  // text takes that group's highlighted-text colour.
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                          : QPalette::Inactive;
  const QSizeF size = RunsSize(runs, opt.font);
  painter->save();
  painter->setClipRect(textRect);
  // Lines share a baseline within themselves and the block is centred vertically.
  qreal y = textRect.top() + (textRect.height() - size.height()) / 2.0;
  qreal x = textRect.left();
  // Per line: the tallest ascent puts every run's baseline at the same height.
  std::vector<std::pair<TRtfRun, QString>> line;
  // Draws the collected pieces of one line from left to right, each at y plus the line's largest
  // ascent. It then moves y down by the line's tallest height and x back to the left edge.
  auto flush = [&]() {
    qreal ascent = 0, height = 0;
    for (const auto& [run, text] : line) {
      const QFontMetricsF metrics(RunFont(opt.font, run));
      ascent = std::max(ascent, metrics.ascent());
      height = std::max(height, metrics.height());
    }
    for (const auto& [run, text] : line) {
      const QFont font = RunFont(opt.font, run);
      painter->setFont(font);
      // The selection overrides run colours, so a coloured count stays readable on the highlight.
      painter->setPen(selected ? opt.palette.color(group, QPalette::HighlightedText)
                      : run.color.isValid() ? run.color
                                            : opt.palette.color(group, QPalette::Text));
      painter->drawText(QPointF(x, y + ascent), text);
      x += QFontMetricsF(font).horizontalAdvance(text);
    }
    line.clear();
    x = textRect.left();
    y += height;
  };
  for (const TRtfRun& run : runs) {
    // A "\n" inside a run ends the line; otherwise the line continues into the next run, as
    // RunsSize measures it.
    const QStringList pieces = run.text.split(QLatin1Char('\n'));
    for (int i = 0; i < pieces.size(); ++i) {
      if (i > 0) flush();
      // Empty pieces are not drawn.
      if (!pieces[i].isEmpty()) line.emplace_back(run, pieces[i]);
    }
  }
  // The last line has no "\n" after it, so it is drawn here.
  flush();
  painter->restore();
}

// Measures with RunsSize as paint does, so the cell is wide and tall enough for all its lines.
QSize TRtfItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (!IsRtf(opt.text)) return QStyledItemDelegate::sizeHint(option, index);
  const QSizeF text = RunsSize(ParseRtfRuns(opt.text), opt.font);
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QSize frame = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
  // The frame size is taken with empty text, and the runs' size is added to it: 8 more pixels of
  // width, and the taller of the frame and the text plus 4 as height.
  return QSize(frame.width() + qCeil(text.width()) + 8, std::max(frame.height(), qCeil(text.height()) + 4));
}
