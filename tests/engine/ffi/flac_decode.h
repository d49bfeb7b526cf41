// Test helper: decodes a FLAC stream held in memory with libFLAC.
#pragma once

#include <cstdint>
#include <vector>

struct DecodedFlac {
  bool ok = false;
  unsigned sample_rate = 0, channels = 0, bits_per_sample = 0;
  std::uint64_t total_samples = 0;
  unsigned min_blocksize = 0, max_blocksize = 0;
  std::uint8_t md5[16] = {};
  unsigned metadata_blocks = 0;
  std::vector<unsigned> frame_blocksizes;
  std::vector<std::int32_t> interleaved;
};

DecodedFlac decode_flac(const std::vector<std::uint8_t>& bytes);
