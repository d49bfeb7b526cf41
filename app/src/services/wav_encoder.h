#pragma once

#include <QByteArray>

#include <span>

// A complete 16-bit PCM WAV file (2 channels, 48000 Hz, 44-byte header)
// from interleaved stereo float samples. An odd last sample is dropped.
QByteArray encodeWav(std::span<const float> samples);
