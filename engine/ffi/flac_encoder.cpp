#include "engine/ffi/flac_encoder.h"

#include <FLAC/stream_encoder.h>

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <memory>

#include "engine/ffi/sample_conversion.h"

namespace tonalith::ffi {
namespace {

constexpr unsigned kBlockSize = 4096;
constexpr unsigned kChannels = 2;

// The growing byte vector that the encoder writes the stream into, with its seek position.
struct ByteSink {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  bool failed = false;
};

FLAC__StreamEncoderWriteStatus write_cb(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                        size_t n, uint32_t, uint32_t, void* client) {
  auto* sink = static_cast<ByteSink*>(client);
  try {
    const std::size_t end = sink->position + n;
    if (end > sink->bytes.size()) sink->bytes.resize(end);
    std::memcpy(sink->bytes.data() + sink->position, buffer, n);
    sink->position = end;
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  } catch (...) {
    sink->failed = true;
    return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
  }
}

FLAC__StreamEncoderSeekStatus seek_cb(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                      void* client) {
  auto* sink = static_cast<ByteSink*>(client);
  if (offset > sink->bytes.size()) {
    sink->failed = true;
    return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
  }
  sink->position = static_cast<std::size_t>(offset);
  return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
}

FLAC__StreamEncoderTellStatus tell_cb(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                      void* client) {
  *offset = static_cast<ByteSink*>(client)->position;
  return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

// Deletes a libFLAC encoder when its owner goes.
struct EncoderDeleter {
  void operator()(FLAC__StreamEncoder* e) const { FLAC__stream_encoder_delete(e); }
};

// libFLAC reads the apodization's number with the C library's strtod, which
// follows the thread's LC_NUMERIC; a host UI that adopted a comma locale
// would turn 0.4 into 0. Parse it under the C locale on this thread only.
bool set_apodization_c_locale(FLAC__StreamEncoder* enc, const char* window) {
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale == static_cast<locale_t>(0))
    return FLAC__stream_encoder_set_apodization(enc, window) != 0;
  const locale_t previous = uselocale(c_locale);
  const bool ok = FLAC__stream_encoder_set_apodization(enc, window) != 0;
  uselocale(previous);
  freelocale(c_locale);
  return ok;
}

bool configure(FLAC__StreamEncoder* enc) {
  bool ok = true;
  ok = ok && FLAC__stream_encoder_set_compression_level(enc, 5);
  ok = ok && FLAC__stream_encoder_set_channels(enc, kChannels);
  ok = ok && FLAC__stream_encoder_set_bits_per_sample(enc, 16);
  ok = ok && FLAC__stream_encoder_set_sample_rate(enc, 48000);
  ok = ok && FLAC__stream_encoder_set_blocksize(enc, kBlockSize);
  // Independent, left/side, right/side and mid/side, chosen per frame.
  ok = ok && FLAC__stream_encoder_set_do_mid_side_stereo(enc, true);
  ok = ok && FLAC__stream_encoder_set_loose_mid_side_stereo(enc, false);
  ok = ok && FLAC__stream_encoder_set_max_lpc_order(enc, 10);
  ok = ok && FLAC__stream_encoder_set_qlp_coeff_precision(enc, 15);
  ok = ok && FLAC__stream_encoder_set_do_qlp_coeff_prec_search(enc, false);
  ok = ok && set_apodization_c_locale(enc, "tukey(0.4)");
  ok = ok && FLAC__stream_encoder_set_do_exhaustive_model_search(enc, false);
  ok = ok && FLAC__stream_encoder_set_do_escape_coding(enc, false);
  // Residual: partitioned Rice coding. For 16-bit input libFLAC uses the
  // 4-bit parameter method, whose largest parameter is 14 (15 is the escape).
  ok = ok && FLAC__stream_encoder_set_min_residual_partition_order(enc, 0);
  ok = ok && FLAC__stream_encoder_set_max_residual_partition_order(enc, 5);
  ok = ok && FLAC__stream_encoder_set_streamable_subset(enc, true);
  return ok;
}

// libFLAC always appends a VORBIS_COMMENT with its vendor string; the stream
// carries STREAMINFO alone, so drop every block after it and mark STREAMINFO
// as the last one. Frames refer to no byte offsets, so nothing else moves.
bool keep_only_streaminfo(std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kStreamInfoEnd = 4 + 4 + 34;
  if (bytes.size() < kStreamInfoEnd || std::memcmp(bytes.data(), "fLaC", 4) != 0) return false;
  if ((bytes[4] & 0x7F) != 0) return false;
  std::size_t pos = kStreamInfoEnd;
  bool last = (bytes[4] & 0x80) != 0;
  while (!last) {
    if (bytes.size() < pos + 4) return false;
    last = (bytes[pos] & 0x80) != 0;
    const std::size_t len =
        (std::size_t{bytes[pos + 1]} << 16) | (std::size_t{bytes[pos + 2]} << 8) | bytes[pos + 3];
    pos += 4 + len;
    if (pos > bytes.size()) return false;
  }
  bytes.erase(bytes.begin() + kStreamInfoEnd, bytes.begin() + static_cast<std::ptrdiff_t>(pos));
  bytes[4] |= 0x80;
  return true;
}

}  // namespace

// The encoder with everything its callbacks reach.
struct FlacStreamEncoder::State {
  // Declared before the encoder: deleting an unfinished encoder still writes
  // through the callbacks into the sink.
  ByteSink sink;
  bool started = false;
  FLAC__int32 chunk[kBlockSize * kChannels];
  std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> encoder{FLAC__stream_encoder_new()};
};

FlacStreamEncoder::FlacStreamEncoder() : state_(std::make_unique<State>()) {}
FlacStreamEncoder::~FlacStreamEncoder() = default;

FlacStatus FlacStreamEncoder::start() {
  FLAC__StreamEncoder* enc = state_->encoder.get();
  if (enc == nullptr || !configure(enc)) return FlacStatus::ConfigRejected;
  if (FLAC__stream_encoder_init_stream(enc, write_cb, seek_cb, tell_cb, nullptr, &state_->sink) !=
      FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
    return state_->sink.failed ? FlacStatus::WritingFailed : FlacStatus::ConfigRejected;
  }
  state_->started = true;
  return FlacStatus::Ok;
}

FlacStatus FlacStreamEncoder::add(const float* interleaved, std::size_t frames) {
  if (!state_->started) return FlacStatus::EncodingFailed;
  // Converted one block at a time, so no integer copy of the whole render exists.
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t n = std::min<std::size_t>(kBlockSize, frames - done);
    const float* src = interleaved + done * kChannels;
    for (std::size_t i = 0; i < n * kChannels; ++i) state_->chunk[i] = to_pcm16(src[i]);
    if (!FLAC__stream_encoder_process_interleaved(state_->encoder.get(), state_->chunk,
                                                  static_cast<uint32_t>(n))) {
      return state_->sink.failed ? FlacStatus::WritingFailed : FlacStatus::EncodingFailed;
    }
    done += n;
  }
  return FlacStatus::Ok;
}

FlacStatus FlacStreamEncoder::finish(std::vector<std::uint8_t>& out) {
  if (!state_->started) return FlacStatus::EncodingFailed;
  state_->started = false;
  const bool finished = FLAC__stream_encoder_finish(state_->encoder.get()) != 0;
  if (state_->sink.failed) return FlacStatus::WritingFailed;
  if (!finished) return FlacStatus::EncodingFailed;
  if (!keep_only_streaminfo(state_->sink.bytes)) return FlacStatus::WritingFailed;
  out = std::move(state_->sink.bytes);
  return FlacStatus::Ok;
}

FlacStatus encode_flac(const float* interleaved, std::size_t frames,
                       std::vector<std::uint8_t>& out) {
  FlacStreamEncoder encoder;
  FlacStatus status = encoder.start();
  if (status == FlacStatus::Ok) status = encoder.add(interleaved, frames);
  if (status != FlacStatus::Ok) return status;
  return encoder.finish(out);
}

}  // namespace tonalith::ffi
