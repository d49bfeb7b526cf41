// In-memory FLAC encoding of rendered audio: 2 channels, 16 bits, 48000 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tonalith::ffi {

enum class FlacStatus : std::int32_t {
  Ok = 0,
  ConfigRejected = -3,
  EncodingFailed = -4,
  WritingFailed = -5,
};

// Builds one complete stream: marker, STREAMINFO as the only metadata block
// (with total samples and MD5), then frames of 4096 samples per channel.
// Audio arrives in pieces of any length as interleaved stereo floats and is
// converted with to_pcm16.
class FlacStreamEncoder {
 public:
  FlacStreamEncoder();
  ~FlacStreamEncoder();
  FlacStreamEncoder(const FlacStreamEncoder&) = delete;
  FlacStreamEncoder& operator=(const FlacStreamEncoder&) = delete;

  // Configures and checks; ConfigRejected when the encoder refuses.
  FlacStatus start();
  FlacStatus add(const float* interleaved, std::size_t frames);
  // `out` is written only on Ok.
  FlacStatus finish(std::vector<std::uint8_t>& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole of `frames` interleaved stereo frames in one go.
FlacStatus encode_flac(const float* interleaved, std::size_t frames,
                       std::vector<std::uint8_t>& out);

}  // namespace tonalith::ffi
