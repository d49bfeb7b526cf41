#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// How a label is set in a narrow column (the tuning panel's rows, the
// information dialogs' labelled values): it breaks only between words, and
// a word wider than the column makes the whole label smaller, down to a
// legible floor, instead of breaking inside it.
namespace labelFit {

// The smallest pixel size a label is set at.
inline constexpr int floorPixelSize = 10;
// Sizes are whole pixels (as Qt Quick sets them), tried from the font's own
// downwards.
// Room kept free at the line's end, for the rounding of glyph positions.
inline constexpr double slack = 1.0;

struct Fit {
  // The label's lines joined by "\n": set it without wrapping.
  QString text;
  int pixelSize = 0;
  // False when a word is wider than the column even at the floor: that
  // word is then broken once in the middle (with a hyphen in scripts that
  // use one), at the largest size at which its halves fit, or where the
  // column ends when even they are too wide.
  bool wordsFit = true;
};

// The pieces a label may break between: its words (Unicode word boundaries,
// so a run of katakana stays whole while Han characters stand alone) with
// the spaces and punctuation that follow them.
QStringList words(const QString& text);

// The largest size, from the font's pixel size down to the floor, at which
// every word fits `width`; the words then fill the lines greedily.
Fit fitLabel(const QString& text, const QFont& font, double width);

// A column of labels beside values (the information dialogs' rows) is at
// least this wide, as wide as the longest label needs to stay on one line at
// the font's size, and at most this share of the row, which leaves the
// values the rest.
inline constexpr double narrowestColumn = 84;
inline constexpr double widestColumnShare = 0.4;

// The column's width in whole pixels for `labels` set in `font` in rows
// `rowWidth` wide. Labels longer than the limit are then fitted to it.
double columnWidth(const QStringList& labels, const QFont& font, double rowWidth);

}  // namespace labelFit
