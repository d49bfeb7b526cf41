#pragma once

#include <QtQml/qqmlregistration.h>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>

class SettingsService;

// The root view's state: the language the user chose (or none, to follow
// the system), the language the whole interface uses, which it gives the
// program's TextSource, and Qt's own translations for it. Created once by
// the application's entry; a change of language only rebuilds the views
// around it.
class MurmelAppState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the application's entry")
  // The chosen language tag; "" when the system language is followed.
  Q_PROPERTY(QString chosenLocale READ chosenLocale NOTIFY localeChanged)
  // The language in use ("de"), after the resolution rule.
  Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
  Q_PROPERTY(QLocale locale READ locale NOTIFY localeChanged)
  // Whether the language is written right to left (the layout mirrors).
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localeChanged)

 public:
  // The system's first preferred locale, if it names one.
  using SystemLocale = std::function<std::optional<QString>()>;

  // Takes the chosen language from `settings`, which must outlive this.
  MurmelAppState(SettingsService& settings, SystemLocale systemLocale, QObject* parent = nullptr);
  ~MurmelAppState() override;

  QString chosenLocale() const { return _locale; }
  QString localeName() const { return _localeName; }
  QLocale locale() const { return QLocale(_localeName); }
  bool rightToLeft() const;

  // Chooses a language ("" follows the system): the settings file is
  // written first, then the interface switches.
  Q_INVOKABLE void setLocale(const QString& tag);

 signals:
  void localeChanged();

 private:
  void _apply(const QString& tag);
  void _loadQtTranslations();

  SettingsService& _settings;
  SystemLocale _systemLocale;
  QString _locale;
  QString _localeName;
  // Qt's texts for its controls and for its base classes; the latter also
  // carry the text direction.
  std::unique_ptr<QTranslator> _qtControls;
  std::unique_ptr<QTranslator> _qtBase;
};
