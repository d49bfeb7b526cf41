#pragma once

#include <QByteArray>

#include <span>

// A complete 16-bit PCM WAV file (2 channels, 48000 Hz, 44-byte header)
// from interleaved stereo float samples. An odd last sample is dropped.
// Throws std::length_error past what the format's 32-bit sizes can hold
// (about 6 hours).
QByteArray encodeWav(std::span<const float> samples);
