/*
 * Gives the QML tests one hooks object that sets up a throwaway home folder, builds sound services
 * over the real engine or a missing one, pins the clock of a SnapshotActions or RecordingJob,
 * reads and writes files, and records share requests. The constructor registers a fake share
 * channel on the process-wide registry. That fake stores each request's method, paths, subject and
 * whether an origin was given, then answers with an empty string. murmelQuickTestEngineAvailable
 * creates one hooks object per QML engine, parented to that engine, and exposes it as the context
 * property hooks. freshHome has to run before anything reads the standard locations, because it
 * redirects them through environment variables.
 */
#include "favorites_hooks.h"

#include "app/src/pages/recording_job.h"
#include "app/src/pages/snapshot_actions.h"
#include "quick_test_setup.h"

#include <QtQuickTest/quicktest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

class FakeShareSheet : public PlatformChannel {
 public:
  // Records only the fields the tests compare, turning the presence of "origin" into a boolean,
  // and answers at once so the caller never waits.
  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override {
    calls.append(QVariantMap{{"method", method},
                             {"paths", arguments.value("paths")},
                             {"subject", arguments.value("subject")},
                             {"hasOrigin", arguments.contains("origin")}});
    reply.answer(QString());
  }
  QVariantList calls;
};

}  // namespace

FavoritesHooks::FavoritesHooks(QObject* parent)
    : QObject(parent), _share(std::make_shared<FakeShareSheet>()) {
  ChannelRegistry::instance().registerChannel(channels::share, _share);
}

// Replacing _home deletes the previous temporary folder with its contents. HOME and the XDG config
// and data variables point into the new folder so QStandardPaths resolves there, and Documents is
// created so the returned location exists.
QString FavoritesHooks::freshHome() {
  _home = std::make_unique<QTemporaryDir>();
  const QString home = _home->path();
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
  QDir(home).mkpath("Documents");
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The service is parented to the hooks object, so it lives as long as the hooks object and
// therefore as long as its engine.
SoundService* FavoritesHooks::realSound() {
  return new SoundService(QStringList{TONALITH_LIBRARY}, this);
}

SoundService* FavoritesHooks::missingSound() {
  return new SoundService(QStringList{"/nonexistent/libtonalith.so"}, this);
}

QString FavoritesHooks::generate(SoundService* sound) {
  return sound->generateRandomSound(false);
}

// Searches the name-value pairs one by one and returns NaN for an unknown name, which QML can test
// with isNaN.
double FavoritesHooks::globalParam(SoundService* sound, const QString& name) const {
  for (const auto& [key, value] : sound->globalParams()) {
    if (key == name) return value;
  }
  return qQNaN();
}

void FavoritesHooks::setGlobalParam(SoundService* sound, const QString& name, double value) {
  sound->setGlobalParam(name, value);
}

// The millisecond 321 and the extra 654 microseconds give a moment with sub-second parts. Both
// casts are tried, so a handler of neither type is left unchanged.
void FavoritesHooks::fixClock(QObject* handler, int year, int month, int day, int hour, int minute,
                              int second) {
  const std::int64_t micros =
      QDateTime(QDate(year, month, day), QTime(hour, minute, second, 321), Qt::LocalTime)
              .toMSecsSinceEpoch() *
          1000 +
      654;
  if (auto* actions = qobject_cast<SnapshotActions*>(handler))
    actions->setClock([micros] { return micros; });
  if (auto* job = qobject_cast<RecordingJob*>(handler)) job->setClock([micros] { return micros; });
}

bool FavoritesHooks::exists(const QString& path) const {
  return QFile::exists(path);
}

QString FavoritesHooks::readText(const QString& path) const {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool FavoritesHooks::writeText(const QString& path, const QString& text) const {
  QFile file(path);
  // Truncate discards old content. write returns -1 only on error, so an empty text still counts
  // as written.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

bool FavoritesHooks::removeFile(const QString& path) const {
  return QFile::remove(path);
}

QStringList FavoritesHooks::listFiles(const QString& folder) const {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Returns -1 when the tool is missing and -2 when it does not finish within 30 seconds. Otherwise
// it returns the tool's exit code, where 0 means the file tested clean.
int FavoritesHooks::flacTest(const QString& path) const {
  const QString flac = QStandardPaths::findExecutable("flac");
  if (flac.isEmpty()) return -1;
  QProcess check;
  check.start(flac, {"-t", "-s", path});
  if (!check.waitForFinished(30000)) return -2;
  return check.exitCode();
}

// Returns false for a null item or an item without a window; otherwise it waits for the window's
// pending polish.
bool FavoritesHooks::waitForLayout(QQuickItem* item) const {
  return item && item->window() && QQuickTest::qWaitForPolish(item->window());
}

// The static_cast holds because the constructor stores a FakeShareSheet in _share. The list is
// cleared afterwards, so each call returns only requests made since the previous one.
QVariantList FavoritesHooks::takeShareCalls() {
  auto* share = static_cast<FakeShareSheet*>(_share.get());
  QVariantList calls = share->calls;
  share->calls.clear();
  return calls;
}

void murmelQuickTestEngineAvailable(QQmlEngine* engine) {
  engine->rootContext()->setContextProperty("hooks", new FavoritesHooks(engine));
}
