/*
 * Owns a fixed vector of schemes and serves it to QML in one order: entry i of ids() and names()
 * describes the scheme that at(i) returns.
 */
#include "app/src/controls/visualizers/visual_scheme_list.h"

#include "app/src/visuals/build_schemes.h"

VisualSchemeList::VisualSchemeList(QObject* parent) : VisualSchemeList(buildSchemes(), parent) {}

VisualSchemeList::VisualSchemeList(std::vector<std::unique_ptr<VisualScheme>> schemes,
                                   QObject* parent)
    : QObject(parent), _schemes(std::move(schemes)) {}

VisualSchemeList::~VisualSchemeList() = default;

QStringList VisualSchemeList::ids() const {
  QStringList result;
  for (const auto& scheme : _schemes) result.append(scheme->id());
  return result;
}

QStringList VisualSchemeList::names() const {
  QStringList result;
  for (const auto& scheme : _schemes) result.append(scheme->name());
  return result;
}

VisualScheme* VisualSchemeList::at(int index) const {
  // Negative or too-large indices give null; the size_t cast happens only after this check.
  if (index < 0 || index >= count()) return nullptr;
  return _schemes[static_cast<size_t>(index)].get();
}
