#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

class DspBindings;

// Renders the engine's current sound offline, at 48000 Hz, into the bytes
// of a WAV or FLAC file. Nothing without an engine (null bindings) or when
// the engine renders nothing. A render blocks its caller for its whole
// length; the engine copies its graph under its own lock first, so a render
// may run off the UI thread. A copy shares the binding, so it keeps working
// after the sound service that made it has gone.
class SoundRenderer {
 public:
  explicit SoundRenderer(std::shared_ptr<const DspBindings> bindings)
      : _bindings(std::move(bindings)) {}

  std::optional<QByteArray> renderWav(double seconds) const;
  std::optional<QByteArray> renderFlac(double seconds) const;
  // Whether the engine offers FLAC (both of its optional exports are bound).
  bool flacSupported() const;

 private:
  std::shared_ptr<const DspBindings> _bindings;
};
