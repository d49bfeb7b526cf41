#include "app/src/pages/recording_job.h"

#include "app/module/text_source.h"
#include "app/src/pages/recording_files.h"
#include "app/src/pages/recording_rules.h"
#include "app/src/pages/share_sheet.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

RecordingJob::RecordingJob(QObject* parent) : QObject(parent) {
  _worker.setMaxThreadCount(1);
  // The sound service goes when the program ends; a render still running
  // then must finish first.
  if (QCoreApplication::instance() != nullptr) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &RecordingJob::waitForRender);
  }
}

RecordingJob::~RecordingJob() {
  waitForRender();
}

void RecordingJob::waitForRender() {
  _worker.waitForDone();
}

void RecordingJob::setSound(SoundService* sound) {
  if (_sound == sound) return;
  _sound = sound;
  emit soundChanged();
}

void RecordingJob::_setBusy(bool busy) {
  if (_busy == busy) return;
  _busy = busy;
  emit busyChanged();
}

// What one recording was asked for, with the texts of the language current
// when it started.
struct RecordingJob::Request {
  QString format;  // "wav" or "flac"
  double seconds = 0;
  std::optional<QRectF> origin;
  std::shared_ptr<const AppLocalizations> texts;
};

void RecordingJob::recordAndShare(const QString& format, double seconds, QQuickItem* overlay) {
  if (!_hasCurrentSound || _busy) return;
  Request request;
  request.texts = TextSource::instance().texts();
  request.seconds = recording::clampSeconds(seconds);
  request.format =
      format == QStringLiteral("flac") ? QStringLiteral("flac") : QStringLiteral("wav");
  request.origin = shareSheet::originOf(overlay);
  _setBusy(true);
  emit progressShown(request.texts->recordingProgress(recording::wholeSeconds(request.seconds)));
  QTimer::singleShot(recording::progressDelayMs, this, [this, request] { _render(request); });
}

void RecordingJob::_render(const Request& request) {
  SoundService* sound = _sound;
  const MicrosClock clock = _clock;
  // The worker reads only what stays put while it runs: the service's
  // binding, fixed at its construction (the engine locks itself), and copies.
  const auto work = [sound, request, clock]() -> std::optional<QString> {
    std::optional<QByteArray> bytes;
    if (sound != nullptr) {
      bytes = request.format == QStringLiteral("flac") ? sound->renderFlac(request.seconds)
                                                       : sound->renderWav(request.seconds);
    }
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    const auto fileName = [&] {
      const auto now = IsoDateTime::fromMicrosecondsSinceEpoch(clock());
      return recording::sharedFileName(recording::fileStamp(now), request.format);
    };
    QString error;
    const auto path = recording::store(*bytes, fileName, &error);
    if (!path) recording::logWriteFailure(error);
    return path;
  };
  // The share sheet opens even when the screen has gone meanwhile, so the
  // answer comes back on the application rather than on this object.
  QObject* context = QCoreApplication::instance();
  if (context == nullptr) context = this;
  QtConcurrent::run(&_worker, work)
      .then(context, [job = QPointer<RecordingJob>(this), request](
                         const std::optional<QString>& path) { _finish(job, request, path); });
}

void RecordingJob::_finish(QPointer<RecordingJob> job, const Request& request,
                           const std::optional<QString>& path) {
  const AppLocalizations& texts = *request.texts;
  if (job) {
    job->_setBusy(false);
    emit job->progressClosed();
  }
  if (!path) {
    if (job) emit job->messageRequested(texts.recordingFailed());
    return;
  }
  if (job)
    emit job->messageRequested(texts.recordedShareHint(recording::wholeSeconds(request.seconds)));
  shareSheet::shareFile(*path, texts.shareSubjectRecording(), request.origin);
}
