#pragma once

#include "app/l10n/generated/app_localizations.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QJSEngine;
class QQmlEngine;

// The running program's texts: the language in use and its message set
// (English for a language without texts of its own, see text_language.h).
// There is one: the root view's state sets its language, QML reads it as
// the singleton TextSource (through the generated face Texts), and C++
// objects read it with instance() and follow languageChanged. Lives on the
// UI thread.
class TextSource : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The language in use ("de"); any code, an unsupported one shows English.
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
  // Whether the language is written right to left (Arabic).
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY languageChanged)
  // Every text without arguments, by key, in the base direction of the
  // language (see base_direction.h).
  Q_PROPERTY(QVariantMap plainTexts READ plainTexts NOTIFY languageChanged)

 public:
  // The program's text source, made on first use; it starts in English.
  static TextSource& instance();
  // QML's singleton is the program's text source, kept by C++.
  static TextSource* create(QQmlEngine*, QJSEngine*);

  QString language() const { return _language; }
  void setLanguage(const QString& language);
  bool rightToLeft() const { return _rightToLeft; }
  QVariantMap plainTexts() const { return _plainTexts; }
  // The message set of the language in use. A caller that finishes later
  // (a recording) keeps the set it started with.
  std::shared_ptr<const AppLocalizations> texts() const { return _texts; }

  // The text of a key that takes arguments, given in the accessor's order
  // (integers as numbers, texts as strings), in the base direction of the
  // language. An unknown key, or a wrong number of arguments, gives an
  // empty text.
  Q_INVOKABLE QString compose(const QString& key, const QVariantList& arguments) const;

  // A fixed text of the interface (a list's bullet) in the base direction
  // of a language written `rightToLeft` or not, as the translated texts are
  // shown (see base_direction.h).
  Q_INVOKABLE static QString withBaseDirection(const QString& text, bool rightToLeft);

  // The text of a key without arguments in `texts`, looked up by its name
  // (for rows that name their label by key); "" for any other key.
  static QString plainText(const AppLocalizations& texts, QStringView key);

 signals:
  void languageChanged();

 private:
  TextSource();
  void _load(const QString& language);

  QString _language;
  bool _rightToLeft = false;
  std::shared_ptr<const AppLocalizations> _texts;
  QVariantMap _plainTexts;
};
