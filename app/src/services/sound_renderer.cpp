/*
 * Turns the engine's offline render into file bytes. WAV is encoded here from the float samples
 * that the binding returns, while FLAC arrives already encoded from the binding. Each call gives
 * nothing when there is no binding.
 */
#include "app/src/services/sound_renderer.h"

#include "app/src/services/dsp_bindings.h"
#include "app/src/services/wav_encoder.h"

#include <stdexcept>

std::optional<QByteArray> SoundRenderer::renderWav(double seconds) const {
  if (_bindings == nullptr) return std::nullopt;
  const QList<float> samples = _bindings->render(seconds);
  // An empty render gives no file rather than a bare header, and a render too long for the
  // format's 32-bit sizes makes encodeWav throw length_error, which also becomes nothing.
  if (samples.isEmpty()) return std::nullopt;
  try {
    return encodeWav(samples);
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

std::optional<QByteArray> SoundRenderer::renderFlac(double seconds) const {
  if (_bindings == nullptr) return std::nullopt;
  return _bindings->renderFlac(seconds);
}

bool SoundRenderer::flacSupported() const {
  return _bindings != nullptr && _bindings->hasFlac();
}
