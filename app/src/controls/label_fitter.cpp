/*
 * Passes QML's calls on to labelFit, packing a Fit into a map with the keys text, pixelSize and
 * wordsFit.
 */
#include "label_fitter.h"

#include "label_fit.h"

QVariantMap LabelFitter::fit(const QString& text, const QFont& font, double width) const {
  const labelFit::Fit fit = labelFit::fitLabel(text, font, width);
  return {{QStringLiteral("text"), fit.text},
          {QStringLiteral("pixelSize"), fit.pixelSize},
          {QStringLiteral("wordsFit"), fit.wordsFit}};
}

double LabelFitter::columnWidth(const QStringList& labels, const QFont& font,
                                double rowWidth) const {
  return labelFit::columnWidth(labels, font, rowWidth);
}
