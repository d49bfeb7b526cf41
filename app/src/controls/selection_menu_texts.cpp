#include "selection_menu_texts.h"

#include "app/l10n/text_language.h"
#include "app/module/text_source.h"

namespace {

struct MenuTexts {
  const char* language;
  const char16_t* copy;
  const char16_t* selectAll;
};

// From Qt's translations of its text-field menu (qtbase, "&Copy" and
// "Select All"), without the keyboard mnemonics. One row per supported
// language; a test holds it to the message sets' languages.
constexpr MenuTexts kTexts[] = {
    {"ar", u"انسخ", u"حدّد الكلّ"},
    {"de", u"Kopieren", u"Alles auswählen"},
    {"en", u"Copy", u"Select All"},
    {"es", u"Copiar", u"Seleccionar todo"},
    {"fr", u"Copier", u"Tout sélectionner"},
    {"it", u"Copia", u"Seleziona tutto"},
    {"ja", u"コピー", u"すべてを選択"},
    {"pt", u"Copiar", u"Selecionar tudo"},
    {"ru", u"Копировать", u"Выделить всё"},
    {"zh", u"复制", u"全选"},
};

// The row of the text language of the language in use.
const MenuTexts* current() {
  const QString language = textLanguage(TextSource::instance().language());
  for (const MenuTexts& texts : kTexts)
    if (language == QLatin1String(texts.language)) return &texts;
  return nullptr;
}

QString textOf(const char16_t* MenuTexts::*member) {
  const MenuTexts* texts = current();
  return texts ? QString::fromUtf16(texts->*member) : QString();
}

}  // namespace

SelectionMenuTexts::SelectionMenuTexts(QObject* parent) : QObject(parent) {
  connect(&TextSource::instance(), &TextSource::languageChanged, this,
          &SelectionMenuTexts::changed);
}

QString SelectionMenuTexts::copy() const {
  return textOf(&MenuTexts::copy);
}

QString SelectionMenuTexts::selectAll() const {
  return textOf(&MenuTexts::selectAll);
}

QStringList SelectionMenuTexts::languages() {
  QStringList codes;
  for (const MenuTexts& texts : kTexts) codes.append(QString::fromLatin1(texts.language));
  return codes;
}
