/*
 * Decodes a FLAC stream held in a byte vector with libFLAC's stream decoder. Source carries the
 * read position and the output and is passed as client data to each callback: the read callback
 * hands out bytes, the metadata callback copies STREAMINFO, the write callback appends interleaved
 * samples and block sizes, and the error callback sets a flag. ok is true only if decoding ran to
 * the end, finish reported no MD5 mismatch and no error was signalled.
 */
#include "flac_decode.h"

#include <FLAC/stream_decoder.h>

#include <cstring>

namespace {

// The bytes are not owned, so the vector must outlive the decode.
struct Source {
  const std::vector<std::uint8_t>* bytes;
  std::size_t pos = 0;
  DecodedFlac* out;
};

FLAC__StreamDecoderReadStatus read_cb(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* n,
                                      void* c) {
  auto* s = static_cast<Source*>(c);
  // Once every byte has been handed out, the callback reports end of stream with a count of 0.
  const std::size_t left = s->bytes->size() - s->pos;
  if (left == 0) {
    *n = 0;
    return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
  }
  // At most the requested count is copied, and *n is set to the number actually copied.
  const std::size_t take = *n < left ? *n : left;
  std::memcpy(buffer, s->bytes->data() + s->pos, take);
  s->pos += take;
  *n = take;
  return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus write_cb(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                        const FLAC__int32* const buffer[], void* c) {
  auto* s = static_cast<Source*>(c);
  s->out->frame_blocksizes.push_back(frame->header.blocksize);
  // Samples are stored frame by frame, each frame's channels in order, so stereo comes out as
  // left, right, left, right.
  for (unsigned i = 0; i < frame->header.blocksize; ++i) {
    for (unsigned ch = 0; ch < frame->header.channels; ++ch)
      s->out->interleaved.push_back(buffer[ch][i]);
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void metadata_cb(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* m, void* c) {
  auto* s = static_cast<Source*>(c);
  ++s->out->metadata_blocks;
  if (m->type == FLAC__METADATA_TYPE_STREAMINFO) {
    const auto& si = m->data.stream_info;
    s->out->sample_rate = si.sample_rate;
    s->out->channels = si.channels;
    s->out->bits_per_sample = si.bits_per_sample;
    s->out->total_samples = si.total_samples;
    s->out->min_blocksize = si.min_blocksize;
    s->out->max_blocksize = si.max_blocksize;
    std::memcpy(s->out->md5, si.md5sum, 16);
  }
}

// The flag is reset at the start of each decode_flac call.
bool g_error = false;
void error_cb(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {
  g_error = true;
}

}  // namespace

DecodedFlac decode_flac(const std::vector<std::uint8_t>& bytes) {
  DecodedFlac out;
  Source src{&bytes, 0, &out};
  FLAC__StreamDecoder* dec = FLAC__stream_decoder_new();
  FLAC__stream_decoder_set_md5_checking(dec, true);
  // With every metadata block reported, metadata_blocks counts all of them, not just STREAMINFO.
  FLAC__stream_decoder_set_metadata_respond_all(dec);
  g_error = false;
  // Only read, write, metadata and error callbacks are given, so the decoder reads forward only.
  // If init fails, out is returned with ok still false.
  if (FLAC__stream_decoder_init_stream(dec, read_cb, nullptr, nullptr, nullptr, nullptr, write_cb,
                                       metadata_cb, error_cb,
                                       &src) != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
    FLAC__stream_decoder_delete(dec);
    return out;
  }
  const bool processed = FLAC__stream_decoder_process_until_end_of_stream(dec);
  // finish() reports an MD5 mismatch as false.
  const bool md5_ok = FLAC__stream_decoder_finish(dec);
  FLAC__stream_decoder_delete(dec);
  out.ok = processed && md5_ok && !g_error;
  return out;
}
