#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The recording sheet's own state, made afresh each time the sheet opens:
// the length on the slider's steps of 5 s, the format, whether FLAC is
// offered, and the texts that show the length, in the program's current
// language (TextSource).
class RecordSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double seconds READ seconds NOTIFY secondsChanged)
  Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY formatChanged)
  Q_PROPERTY(bool flacOffered READ flacOffered NOTIFY flacOfferedChanged)
  Q_PROPERTY(double sliderFrom READ sliderFrom CONSTANT)
  Q_PROPERTY(double sliderTo READ sliderTo CONSTANT)
  Q_PROPERTY(double sliderStep READ sliderStep CONSTANT)
  // The length as its nearest whole number of seconds, in `secondsUnit`.
  Q_PROPERTY(QString secondsText READ secondsText NOTIFY textsChanged)
  // `startRecording` of the same whole number.
  Q_PROPERTY(QString startText READ startText NOTIFY textsChanged)

 public:
  explicit RecordSheetModel(QObject* parent = nullptr);

  double seconds() const { return _seconds; }
  QString format() const { return _format; }
  void setFormat(const QString& format);
  bool flacOffered() const { return _flacOffered; }
  double sliderFrom() const;
  double sliderTo() const;
  double sliderStep() const;
  QString secondsText() const;
  QString startText() const;

  // Back to 10 s and "wav"; FLAC is offered only when `flacSupported`.
  Q_INVOKABLE void reset(bool flacSupported);
  // The slider moved to `value`: the length becomes its nearest step.
  Q_INVOKABLE void moveSlider(double value);

 signals:
  void secondsChanged();
  void formatChanged();
  void flacOfferedChanged();
  void textsChanged();

 private:
  double _seconds;
  QString _format;
  bool _flacOffered = false;
};
