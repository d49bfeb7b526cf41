/*
 * Backs the recording sheet. It holds the chosen length in seconds and the output format, gives
 * the slider's bounds from the recording rules, and formats its texts in the current language. Any
 * change of seconds or of language re-emits textsChanged, so bound texts refresh.
 */
#include "app/src/pages/record_sheet_model.h"

#include "app/module/text_source.h"
#include "app/src/pages/recording_rules.h"

RecordSheetModel::RecordSheetModel(QObject* parent)
    : QObject(parent), _seconds(recording::sheetInitialSeconds), _format(QStringLiteral("wav")) {
  connect(&TextSource::instance(), &TextSource::languageChanged, this,
          &RecordSheetModel::textsChanged);
  connect(this, &RecordSheetModel::secondsChanged, this, &RecordSheetModel::textsChanged);
}

double RecordSheetModel::sliderFrom() const {
  return recording::sheetMinSeconds;
}
double RecordSheetModel::sliderTo() const {
  return recording::sheetMaxSeconds;
}
double RecordSheetModel::sliderStep() const {
  return recording::sheetStepSeconds;
}

void RecordSheetModel::setFormat(const QString& format) {
  // Without FLAC on offer the format stays "wav".
  const QString value =
      format == QStringLiteral("flac") && _flacOffered ? format : QStringLiteral("wav");
  if (_format == value) return;
  _format = value;
  emit formatChanged();
}

QString RecordSheetModel::secondsText() const {
  return TextSource::instance().texts()->secondsUnit(recording::nearestSeconds(_seconds));
}

QString RecordSheetModel::startText() const {
  return TextSource::instance().texts()->startRecording(recording::nearestSeconds(_seconds));
}

void RecordSheetModel::reset(bool flacSupported) {
  // Reset restores format "wav" and the initial length, signalling only the values that actually
  // change.
  if (_flacOffered != flacSupported) {
    _flacOffered = flacSupported;
    emit flacOfferedChanged();
  }
  setFormat(QStringLiteral("wav"));
  if (_seconds != recording::sheetInitialSeconds) {
    _seconds = recording::sheetInitialSeconds;
    emit secondsChanged();
  }
}

void RecordSheetModel::moveSlider(double value) {
  // The raw slider value is snapped first, so moves that snap to the current length emit nothing.
  const double snapped = recording::snapSheetSeconds(value);
  if (_seconds == snapped) return;
  _seconds = snapped;
  emit secondsChanged();
}
