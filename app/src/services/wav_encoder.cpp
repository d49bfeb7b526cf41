/*
 * Encodes interleaved stereo floats as a 16-bit PCM WAV with the 44-byte header. The full size is
 * allocated up front, the header fields are written little-endian at fixed offsets, and each
 * sample is clamped, rounded and stored in place.
 */
#include "app/src/services/wav_encoder.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::uint16_t channels = 2;
constexpr std::uint32_t sampleRate = 48000;
constexpr std::uint16_t bitsPerSample = 16;
constexpr std::uint16_t bytesPerFrame = channels * bitsPerSample / 8;
constexpr qsizetype headerSize = 44;
// The RIFF size field (data + 36) is 32 bits wide.
constexpr std::size_t maxFrames = (std::numeric_limits<std::uint32_t>::max() - 36) / bytesPerFrame;

// The engine's FLAC rule, but scaled in double precision: at the few inputs
// where single precision lands on a half the two differ by one step.
std::int16_t toPcm16(float sample) {
  double x = sample;
  // NaN fails both comparisons and reaches the third branch as silence. Rounding is half away from
  // zero: 0.5 gives round(16383.5) = 16384, and −1 gives −32767, never −32768.
  if (x > 1.0)
    x = 1.0;
  else if (x < -1.0)
    x = -1.0;
  else if (std::isnan(x))
    x = 0.0;
  return static_cast<std::int16_t>(std::round(x * 32767.0));
}

void putTag(char* at, const char (&tag)[5]) {
  std::memcpy(at, tag, 4);
}
void put16(char* at, std::uint16_t value) {
  qToLittleEndian(value, at);
}
void put32(char* at, std::uint32_t value) {
  qToLittleEndian(value, at);
}

}  // namespace

QByteArray encodeWav(std::span<const float> samples) {
  // Integer halving drops an odd last sample.
  const std::size_t frames = samples.size() / 2;
  if (frames > maxFrames) throw std::length_error("too many samples for a WAV file");
  // After the check above, the frame count times 4 fits in 32 bits.
  const auto dataSize = static_cast<std::uint32_t>(frames * bytesPerFrame);

  QByteArray wav(headerSize + static_cast<qsizetype>(dataSize), Qt::Uninitialized);
  char* out = wav.data();
  putTag(out + 0, "RIFF");
  put32(out + 4, dataSize + 36);
  putTag(out + 8, "WAVE");
  putTag(out + 12, "fmt ");
  // The fmt chunk is 16 bytes long, and format code 1 is uncompressed PCM.
  put32(out + 16, 16);
  put16(out + 20, 1);
  put16(out + 22, channels);
  put32(out + 24, sampleRate);
  // The byte rate is 48000 × 4 = 192000.
  put32(out + 28, sampleRate * bytesPerFrame);
  put16(out + 32, bytesPerFrame);
  put16(out + 34, bitsPerSample);
  putTag(out + 36, "data");
  put32(out + 40, dataSize);

  char* pcm = out + headerSize;
  for (std::size_t i = 0; i < frames * 2; ++i) qToLittleEndian(toPcm16(samples[i]), pcm + 2 * i);
  return wav;
}
