/*
 * Holds the interface language. The chosen tag from the settings is resolved, with the system's
 * preferred locale, into the language in use. That language becomes Qt's default locale, selects
 * Qt's translation catalogues and is passed to TextSource. The constructor applies the saved tag
 * at once. setLocale writes the settings first and applies the tag only when that write finishes.
 * Qt's translators are owned here and are removed from the application when they are replaced or
 * when this object is destroyed.
 */
#include "app/main/murmel_app_state.h"

#include "app/module/text_source.h"
#include "app/src/services/locale_resolution.h"
#include "app/src/services/settings_service.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLibraryInfo>

MurmelAppState::MurmelAppState(SettingsService& settings, SystemLocale systemLocale,
                               QObject* parent)
    : QObject(parent), _settings(settings), _systemLocale(std::move(systemLocale)) {
  // Applies without writing, because the tag has just been read from the settings.
  _apply(_settings.languageTag());
}

MurmelAppState::~MurmelAppState() {
  for (auto* slot : {&_qtControls, &_qtBase})
    if (*slot) QCoreApplication::removeTranslator(slot->get());
}

bool MurmelAppState::rightToLeft() const {
  return locale().textDirection() == Qt::RightToLeft;
}

void MurmelAppState::setLocale(const QString& tag) {
  auto* watcher = new QFutureWatcher<void>(this);
  connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, tag] {
    // deleteLater, not delete, because the watcher is still emitting finished.
    watcher->deleteLater();
    _apply(tag);
  });
  watcher->setFuture(_settings.setLanguageTag(tag));
}

void MurmelAppState::_apply(const QString& tag) {
  _locale = tag;
  const QString resolved = resolveLocale(_locale, _systemLocale());
  // Only a change of the resolved language reloads Qt's catalogues. Choosing "" while the system
  // already gives the same language keeps them, yet localeChanged still fires because chosenLocale
  // changed.
  if (resolved != _localeName) {
    _localeName = resolved;
    QLocale::setDefault(QLocale(_localeName));
    _loadQtTranslations();
  }
  // Our texts follow the language in use.
  TextSource::instance().setLanguage(_localeName);
  emit localeChanged();
}

void MurmelAppState::_loadQtTranslations() {
  for (auto* slot : {&_qtControls, &_qtBase}) {
    if (*slot) QCoreApplication::removeTranslator(slot->get());
    slot->reset();
  }
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale current = locale();
  // The last installed is asked first: the controls' texts before the base
  // classes' ones.
  for (auto [slot, catalogue] : {std::pair{&_qtBase, "qtbase"}, {&_qtControls, "qtdeclarative"}}) {
    auto translator = std::make_unique<QTranslator>();
    // A catalogue missing for the locale is skipped and its slot stays empty, so the destructor
    // removes only installed translators.
    if (translator->load(current, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator.get());
      *slot = std::move(translator);
    }
  }
}
