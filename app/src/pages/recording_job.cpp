#include "app/src/pages/recording_job.h"

#include "app/module/text_source.h"
#include "app/src/pages/recording_files.h"
#include "app/src/pages/recording_rules.h"
#include "app/src/pages/share_sheet.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

RecordingJob::RecordingJob(QObject* parent) : QObject(parent) {
  // The window has gone: the program ends now, not when the render is done.
  if (QCoreApplication::instance() != nullptr) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &RecordingJob::giveUp);
  }
}

void RecordingJob::giveUp() {
  if (!_run) return;
  _run->cancel();
  _run.reset();
  _setBusy(false);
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
  const auto run = std::make_shared<WriteCancellation>();
  _run = run;
  _setBusy(true);
  emit progressShown(request.texts->recordingProgress(recording::wholeSeconds(request.seconds)));
  QTimer::singleShot(recording::progressDelayMs, this, [this, request, run] {
    if (!run->cancelled()) _render(request, run);
  });
}

void RecordingJob::_render(const Request& request, const std::shared_ptr<WriteCancellation>& run) {
  std::optional<SoundRenderer> renderer;
  if (_sound) renderer = _sound->renderer();
  const MicrosClock clock = _clock;
  // The worker holds only what stays put while it runs and outlives this
  // job and the service if it must: a renderer sharing the engine's binding
  // (the engine locks itself), copies, and the run, which tells it whether
  // the recording was given up meanwhile.
  const auto work = [renderer, request, clock, run]() -> std::optional<QString> {
    std::optional<QByteArray> bytes;
    if (renderer) {
      bytes = request.format == QStringLiteral("flac") ? renderer->renderFlac(request.seconds)
                                                       : renderer->renderWav(request.seconds);
    }
    if (!bytes || bytes->isEmpty() || run->cancelled()) return std::nullopt;
    const auto fileName = [&] {
      const auto now = IsoDateTime::fromMicrosecondsSinceEpoch(clock());
      return recording::sharedFileName(recording::fileStamp(now), request.format);
    };
    QString error;
    const auto path = recording::store(*bytes, fileName, &error, run.get());
    if (!path && !run->cancelled()) recording::logWriteFailure(error);
    return path;
  };
  // The share sheet opens even when the screen has gone meanwhile, so the
  // answer comes back on the application rather than on this object. The
  // worker is the application's, not the job's: a job that goes does not
  // wait for it.
  QObject* context = QCoreApplication::instance();
  if (context == nullptr) context = this;
  QtConcurrent::run(QThreadPool::globalInstance(), work)
      .then(context,
            [job = QPointer<RecordingJob>(this), request, run](const std::optional<QString>& path) {
              // A recording given up shows nothing; its file, if made, went with it.
              if (run->cancelled()) return;
              if (job && job->_run == run) job->_run.reset();
              _finish(job, request, path);
            });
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
