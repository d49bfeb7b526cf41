/*
 * Publishes each rendered block into lock-free rings (mono samples, plus each block's end, level
 * and heard time) and lets readers find the latest block heard by a given time. publish brackets
 * its writes with a sequence count that is odd while it writes. level and read_waveform call
 * heard_block and copy data between two loads of that count, retrying until both loads give the
 * same even value.
 */
#include "engine/ffi/heard_taps.h"

#include <algorithm>

#include "engine/graph/taps.h"

namespace tonalith::ffi {

// The waveform window and the output taps' ring keep the same number of samples.
static_assert(HeardTaps::kWindow == OutputTaps::kRingSize);

void HeardTaps::publish(const float* interleaved, std::size_t frames, float level,
                        std::int64_t heard_at) noexcept {
  // Making the count odd before any data changes lets a reader that overlaps this write see a
  // changed count and retry.
  const std::uint64_t sequence = sequence_.load(std::memory_order_relaxed);
  sequence_.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);

  const std::uint64_t first = frames_.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < frames; ++i) {
    // Stereo is folded to mono by averaging; frame f goes to slot f % kHistory, so frame 131075
    // lands in slot 3.
    const float m = (interleaved[2 * i] + interleaved[2 * i + 1]) * 0.5f;
    samples_[(first + i) % kHistory].store(m, std::memory_order_relaxed);
  }
  const std::uint64_t end = first + frames;
  const std::uint64_t block = blocks_.load(std::memory_order_relaxed);
  // Block records sit in a ring of kBlocks slots, so a block's record is overwritten 256 blocks
  // later.
  heard_at_[block % kBlocks].store(heard_at, std::memory_order_relaxed);
  end_[block % kBlocks].store(end, std::memory_order_relaxed);
  level_[block % kBlocks].store(level, std::memory_order_relaxed);
  frames_.store(end, std::memory_order_relaxed);
  blocks_.store(block + 1, std::memory_order_relaxed);

  // The count becomes even again only after all data stores, which ends the write for readers.
  sequence_.store(sequence + 2, std::memory_order_release);
}

HeardTaps::Heard HeardTaps::heard_block(std::int64_t now) const noexcept {
  const std::uint64_t blocks = blocks_.load(std::memory_order_relaxed);
  const std::uint64_t frames = frames_.load(std::memory_order_relaxed);
  // A block's window must not have been written over by later blocks.
  const std::uint64_t oldest_end = frames > kHistory - kWindow ? frames - (kHistory - kWindow) : 0;
  const std::uint64_t kept = std::min<std::uint64_t>(blocks, kBlocks);
  Heard oldest_kept;
  bool all_kept = kept == blocks;
  // Walks from the newest block back; the first one whose heard time has come is the answer.
  for (std::uint64_t back = 1; back <= kept; ++back) {
    const std::size_t slot = (blocks - back) % kBlocks;
    const std::uint64_t end = end_[slot].load(std::memory_order_relaxed);
    if (end < oldest_end) {
      all_kept = false;
      break;
    }
    const Heard here{end, level_[slot].load(std::memory_order_relaxed)};
    if (heard_at_[slot].load(std::memory_order_relaxed) <= now) return here;
    oldest_kept = here;
  }
  // Every kept block lies ahead of `now`. Before the first block that is
  // the empty start; once older blocks are gone, the oldest one kept.
  return all_kept ? Heard{} : oldest_kept;
}

float HeardTaps::level(std::int64_t now) const noexcept {
  for (;;) {
    const std::uint64_t before = sequence_.load(std::memory_order_acquire);
    // An odd count means a publish is under way, so the loop spins and tries again.
    if (before % 2 == 0) {
      const float level = heard_block(now).level;
      std::atomic_thread_fence(std::memory_order_acquire);
      if (sequence_.load(std::memory_order_relaxed) == before) return level;
    }
  }
}

void HeardTaps::read_waveform(float* out, std::uint32_t points, std::int64_t now) const noexcept {
  std::array<float, kWindow> window;
  for (;;) {
    const std::uint64_t before = sequence_.load(std::memory_order_acquire);
    if (before % 2 != 0) continue;
    const std::uint64_t end = heard_block(now).end;
    // Early on fewer than kWindow samples exist: an end of 1000 gives a count of 1000.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(end, kWindow));
    for (std::size_t k = 0; k < count; ++k)
      window[k] = samples_[(end - count + k) % kHistory].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence_.load(std::memory_order_relaxed) != before) continue;
    // The window holds the `count` samples oldest first from its start, as
    // a ring whose next write goes to position `count`.
    resample_waveform(window.data(), kWindow, count % kWindow, count, out, points);
    return;
  }
}

}  // namespace tonalith::ffi
