#include "selection_menu_texts.h"

namespace {

struct MenuTexts {
  const char* language;
  const char16_t* copy;
  const char16_t* selectAll;
};

// From Qt's translations of its text-field menu (qtbase, "&Copy" and
// "Select All"), without the keyboard mnemonics.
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

const MenuTexts& textsFor(const QString& language) {
  for (const MenuTexts& texts : kTexts) {
    if (language == QLatin1String(texts.language)) return texts;
  }
  return kTexts[2];
}

}  // namespace

QString SelectionMenuTexts::copy(const QString& language) {
  return QString::fromUtf16(textsFor(language).copy);
}

QString SelectionMenuTexts::selectAll(const QString& language) {
  return QString::fromUtf16(textsFor(language).selectAll);
}
