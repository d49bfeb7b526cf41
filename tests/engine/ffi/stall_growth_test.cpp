/*
 * Drives StallGrowth through scripted cases on a fake millisecond clock and checks the buffer size
 * each underflow asks for. Every case starts from a given size, with a cap of 8192 frames at 48000
 * Hz. Requests come every 10 ms, and the cases expect the gap since the last request to count as
 * the stall. The expected steps double the buffer until it holds twice the stall, at least once
 * and never past the cap. A granted size is the base for the next step, and forget_requests keeps
 * a corked pause from counting as a stall.
 */
#include "engine/audio_output/stall_growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tonalith::audio_output {
namespace {

// Events on a fake clock (milliseconds): the server's requests for data,
// its underflow reports and what it grants for a step.
struct Event {
  enum Kind { kRequests, kUnderflow, kGranted, kCorked } kind;
  double at_ms;
  // kRequests: requests every 10 ms up to this time; kUnderflow: the step
  // asked for (0: none); kGranted: the frames granted.
  double value;
};

struct Case {
  const char* what;
  std::uint32_t start;
  std::vector<Event> events;
};

TEST(StallGrowth, TheFirstUnderflowGrowsTheBufferToHoldTwiceItsStallUpToTheCap) {
  using E = Event;
  const Case cases[] = {
      {"a short stall: one doubling", 2048, {{E::kRequests, 0, 1000}, {E::kUnderflow, 1030, 4096}}},
      {"a stall of 60 ms: doublings until twice that fits",
       2048,
       {{E::kRequests, 0, 1000}, {E::kUnderflow, 1060, 8192}}},
      {"a 150 ms stall: up to the cap",
       2048,
       {{E::kRequests, 0, 1000}, {E::kUnderflow, 1150, 8192}}},
      {"the stall seen in a late request before the report",
       2048,
       {{E::kRequests, 0, 1000}, {E::kRequests, 1150, 1150}, {E::kUnderflow, 1152, 8192}}},
      {"a late request long ago is no stall now",
       2048,
       {{E::kRequests, 0, 1000}, {E::kRequests, 1150, 4000}, {E::kUnderflow, 4005, 4096}}},
      {"never past the cap", 2048, {{E::kRequests, 0, 1000}, {E::kUnderflow, 1900, 8192}}},
      {"underflows of the same stall make one step",
       2048,
       {{E::kRequests, 0, 1000},
        {E::kUnderflow, 1030, 4096},
        {E::kGranted, 1040, 4096},
        {E::kUnderflow, 1500, 0},
        {E::kRequests, 1500, 2100},
        {E::kUnderflow, 2100, 8192}}},
      {"at the cap nothing more", 8192, {{E::kRequests, 0, 1000}, {E::kUnderflow, 1200, 0}}},
      {"a refused step: the next stall tries again",
       2048,
       {{E::kRequests, 0, 1000},
        {E::kUnderflow, 1030, 4096},
        {E::kGranted, 1040, 2048},
        {E::kUnderflow, 1300, 0},
        {E::kRequests, 1300, 3000},
        {E::kUnderflow, 3040, 4096}}},
      {"less granted than asked: the next step doubles that",
       2048,
       {{E::kRequests, 0, 1000},
        {E::kUnderflow, 1150, 8192},
        {E::kGranted, 1160, 6000},
        {E::kRequests, 1160, 3000},
        {E::kUnderflow, 3040, 8192}}},
      {"a corked stream's wait is no stall",
       2048,
       {{E::kRequests, 0, 1000},
        {E::kCorked, 1000, 0},
        {E::kRequests, 3000, 3100},
        {E::kUnderflow, 3120, 4096}}},
  };
  for (const Case& c : cases) {
    StallGrowth growth(c.start, 8192, 48000);
    // Used only in the failure message: the end of the last scripted run of requests.
    double last_request = -1;
    for (const Event& e : c.events) {
      const auto ns = [](double ms) { return static_cast<std::int64_t>(ms * 1e6); };
      switch (e.kind) {
        case E::kRequests:
          // Expands one kRequests event into a request every 10 ms from at_ms up to value, both
          // ends included.
          for (double t = e.at_ms; t <= e.value; t += 10) growth.on_request(ns(t));
          last_request = e.value;
          break;
        case E::kUnderflow: {
          const std::optional<std::uint32_t> step = growth.on_underflow(ns(e.at_ms));
          // No step reads as 0, matching the cases that expect none. Example: a 30 ms stall needs
          // 60 ms, or 2880 frames; 2048 is too short, so one doubling to 4096 holds it.
          EXPECT_EQ(step.value_or(0), static_cast<std::uint32_t>(e.value))
              << c.what << ", at " << e.at_ms << " ms (last request " << last_request << ")";
          break;
        }
        case E::kGranted:
          growth.on_granted(static_cast<std::uint32_t>(e.value));
          break;
        case E::kCorked:
          // Without this, the 2000 ms without requests in the corked case would count as a stall
          // and push the step to the cap.
          growth.forget_requests();
          break;
      }
    }
  }
}

}  // namespace
}  // namespace tonalith::audio_output
