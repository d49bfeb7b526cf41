#include "label_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace labelFit {

namespace {

QFont atSize(QFont font, int pixelSize) {
  font.setPixelSize(pixelSize);
  return font;
}

double widthOf(const QFontMetricsF& metrics, const QString& text) {
  return metrics.horizontalAdvance(text.trimmed());
}

// Scripts that break a word with a hyphen; Han, kana and Arabic do not.
bool hyphenates(QChar::Script script) {
  return script == QChar::Script_Latin || script == QChar::Script_Cyrillic ||
         script == QChar::Script_Greek;
}

QStringList graphemesOf(const QString& word) {
  QStringList graphemes;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
  int start = 0;
  for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
    graphemes << word.mid(start, at - start);
    start = at;
  }
  return graphemes;
}

// A word in two halves of about equal length, the first ending in a hyphen
// where its script uses one.
QStringList halves(const QString& word) {
  const QStringList graphemes = graphemesOf(word.trimmed());
  if (graphemes.size() < 2) return {word};
  const qsizetype half = graphemes.size() / 2;
  QString first = graphemes.mid(0, half).join(QString());
  const QString second = graphemes.mid(half).join(QString()) + word.mid(word.trimmed().size());
  if (hyphenates(first.back().script()) && hyphenates(second.front().script()))
    first += QLatin1Char('-');
  return {first, second};
}

// The last resort: a word broken after the last grapheme that fits.
QStringList splitWhereTheColumnEnds(const QString& word, const QFontMetricsF& metrics,
                                    double width) {
  QStringList pieces;
  QString piece;
  for (const QString& grapheme : graphemesOf(word)) {
    if (!piece.isEmpty() && widthOf(metrics, piece + grapheme) > width) {
      pieces << piece;
      piece.clear();
    }
    piece += grapheme;
  }
  pieces << piece;
  return pieces;
}

// The pieces filled greedily into lines.
QString layOut(const QStringList& pieces, const QFontMetricsF& metrics, double width) {
  QStringList lines;
  QString line;
  for (const QString& piece : pieces) {
    if (!line.isEmpty() && widthOf(metrics, line + piece) > width) {
      lines << line.trimmed();
      line.clear();
    }
    line += piece;
  }
  lines << line.trimmed();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QStringList words(const QString& text) {
  // A break is allowed where a line may break and a word ends, so that
  // "Filter-Cutoff" may break after its hyphen but "フィードバック" stays whole.
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  QStringList result;
  int start = 0;
  for (int at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary()) {
    QTextBoundaryFinder word(QTextBoundaryFinder::Word, text);
    word.setPosition(at);
    if (at < text.size() && !word.isAtBoundary()) continue;
    result << text.mid(start, at - start);
    start = at;
  }
  if (start < text.size()) result << text.mid(start);
  return result;
}

Fit fitLabel(const QString& text, const QFont& font, double width) {
  const QStringList whole = words(text);
  const double usable = std::max(1.0, width - slack);
  const int own = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  const auto fitsAt = [&](const QStringList& pieces, const QFontMetricsF& metrics) {
    return std::all_of(pieces.begin(), pieces.end(),
                       [&](const QString& piece) { return widthOf(metrics, piece) <= usable; });
  };

  // First the whole words, as large as they fit.
  for (int size = own; size >= floorPixelSize; --size) {
    const QFontMetricsF metrics(atSize(font, size));
    if (fitsAt(whole, metrics)) return {layOut(whole, metrics, usable), size, true};
  }

  // A word too wide even at the floor is broken once, in the middle; the
  // label then keeps the largest size at which the halves fit.
  const QFontMetricsF atFloor(atSize(font, floorPixelSize));
  QStringList split;
  for (const QString& word : whole)
    split << (widthOf(atFloor, word) > usable ? halves(word) : QStringList{word});
  for (int size = own; size >= floorPixelSize; --size) {
    const QFontMetricsF metrics(atSize(font, size));
    if (fitsAt(split, metrics)) return {layOut(split, metrics, usable), size, false};
  }

  QStringList pieces;
  for (const QString& word : whole) pieces << splitWhereTheColumnEnds(word, atFloor, usable);
  return {layOut(pieces, atFloor, usable), floorPixelSize, false};
}

double columnWidth(const QStringList& labels, const QFont& font, double rowWidth) {
  const QFontMetricsF metrics(font);
  double longest = 0;
  for (const QString& label : labels) longest = std::max(longest, widthOf(metrics, label));
  const double limit = std::max(narrowestColumn, std::floor(rowWidth * widestColumnShare));
  return std::clamp(std::ceil(longest + slack), narrowestColumn, limit);
}

}  // namespace labelFit
