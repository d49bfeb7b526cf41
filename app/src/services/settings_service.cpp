/*
 * Keeps the user's chosen interface language in a one-member JSON object in settings.json, with
 * all file work handed to _fileWork. load() finds, reads and parses the file on a worker and
 * returns a ReadResult, which the continuation bound to `this` applies on the owning object's
 * thread. setLanguageTag() changes the field first and then queues a write of the whole object,
 * built from the value at that moment. Read and write failures are only logged and never change
 * the stored tag.
 */
#include "app/src/services/settings_service.h"

#include "app/src/services/store_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <optional>

namespace {

void logReadFailure(const QString& error) {
  qWarning().noquote() << QStringLiteral("设置读取失败: ") + error;
}
void logWriteFailure(const QString& error) {
  qWarning().noquote() << QStringLiteral("设置写入失败: ") + error;
}

const char* const tagKey = "languageTag";

// What reading the file found: no file, a tag, or an error.
struct ReadResult {
  std::optional<QString> tag;
  QString error;
};

}  // namespace

SettingsService::SettingsService(QObject* parent) : QObject(parent) {}

SettingsService::~SettingsService() = default;

QString SettingsService::_file(QString* error) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) {
    *error = QStringLiteral("the application data folder is not available");
    return {};
  }
  // mkpath also succeeds when the folder already exists, so only a failed creation stops here.
  if (!QDir().mkpath(folder)) {
    *error = QStringLiteral("cannot create the folder ") + folder;
    return {};
  }
  return folder + QStringLiteral("/settings.json");
}

QFuture<void> SettingsService::load() {
  return _fileWork
      .run([] {
        ReadResult result;
        const QString path = _file(&result.error);
        if (path.isEmpty()) return result;
        // Returning with `tag` unset and no error is how a missing file leaves languageTag()
        // unchanged.
        if (!QFile::exists(path)) return result;
        QByteArray bytes;
        if (!readWholeFile(path, &bytes, &result.error)) return result;
        try {
          const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
          if (!json.is_object()) {
            result.error = QStringLiteral("settings.json does not hold a JSON object");
            return result;
          }
          const auto member = json.find(tagKey);
          // A missing or null languageTag is read as "" (follow the system) and does replace the
          // current tag, unlike a missing file.
          if (member == json.end() || member->is_null()) {
            result.tag = QString();
          } else if (member->is_string()) {
            result.tag = QString::fromStdString(member->get<std::string>());
          } else {
            result.error = QStringLiteral("languageTag is neither a string nor null");
          }
        } catch (const nlohmann::json::exception& e) {
          result.error = QString::fromUtf8(e.what());
        }
        return result;
      })
      .then(this, [this](const ReadResult& result) {
        if (!result.error.isEmpty()) {
          logReadFailure(result.error);
        } else if (result.tag) {
          _languageTag = *result.tag;
        }
      });
}

QFuture<void> SettingsService::setLanguageTag(const QString& tag) {
  _languageTag = tag;
  return _persist();
}

QFuture<void> SettingsService::_persist() {
  // The text is built on the calling thread and captured by value, so the worker never reads
  // _languageTag.
  const std::string text = nlohmann::json{{tagKey, _languageTag.toStdString()}}.dump();
  return _fileWork.runWrite([text] {
    QString error;
    const QString path = _file(&error);
    if (path.isEmpty()) {
      logWriteFailure(error);
      return;
    }
    if (!writeFileAtomically(path, text, &error)) logWriteFailure(error);
  });
}
