#include "text_source.h"

#include "base_direction.h"

#include "app/l10n/text_language.h"

#include <QJSEngine>
#include <QLocale>

namespace {

// A text without arguments: its key and its accessor.
struct PlainEntry {
  const char* key;
  QString (AppLocalizations::*text)() const;
};

// A text with arguments: its key, how many it takes and how it is built from them.
struct ComposedEntry {
  const char* key;
  qsizetype argumentCount;
  QString (*compose)(const AppLocalizations&, const QVariantList&);
};

#include "text_source_table.inc"

bool writtenRightToLeft(const QString& language) {
  return !language.isEmpty() && QLocale(language).textDirection() == Qt::RightToLeft;
}

}  // namespace

TextSource::TextSource() {
  _load(fallbackLanguage);
}

TextSource& TextSource::instance() {
  // Never deleted: QML engines and C++ objects may still hold it while the
  // program ends.
  static TextSource* const source = new TextSource;
  return *source;
}

TextSource* TextSource::create(QQmlEngine*, QJSEngine*) {
  TextSource* source = &instance();
  QJSEngine::setObjectOwnership(source, QJSEngine::CppOwnership);
  return source;
}

void TextSource::setLanguage(const QString& language) {
  if (language == _language) return;
  _load(language);
  emit languageChanged();
}

void TextSource::_load(const QString& language) {
  _language = language;
  _rightToLeft = writtenRightToLeft(language);
  _texts = textsInLanguage(language);
  _plainTexts.clear();
  for (const PlainEntry& entry : plainEntries) {
    _plainTexts.insert(QString::fromLatin1(entry.key),
                       withBaseDirection(((*_texts).*entry.text)(), _rightToLeft));
  }
}

QString TextSource::withBaseDirection(const QString& text, bool rightToLeft) {
  return ::withBaseDirection(text, rightToLeft);
}

QString TextSource::plainText(const AppLocalizations& texts, QStringView key) {
  for (const PlainEntry& entry : plainEntries)
    if (key == QLatin1String(entry.key)) return (texts.*entry.text)();
  return {};
}

QString TextSource::compose(const QString& key, const QVariantList& arguments) const {
  for (const ComposedEntry& entry : composedEntries) {
    if (key != QLatin1String(entry.key)) continue;
    if (arguments.size() != entry.argumentCount) return {};
    return withBaseDirection(entry.compose(*_texts, arguments), _rightToLeft);
  }
  return {};
}
