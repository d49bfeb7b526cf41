/*
 * Tests of the engine's exported C interface, driven the way a host would drive it: status codes
 * with and without a graph, export and reload, generation and mutation, offline rendering with its
 * fade and capacity rules, FLAC output decoded back, and live output through fill_device_buffer
 * with its level and waveform taps. Every test starts from SetUp, which initializes the
 * process-wide engine and pauses it, so device callbacks output silence until a test calls
 * engine_play. Tests that compare sounds call engine_init again to get a fresh engine each time.
 * The engine sits in a slot reached through get_engine, whose mutex must be held to read it
 * directly, while the device side holds its own handle from get_output_engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/ffi/live_output.h"
#include "engine/ffi/offline_render.h"
#include "engine/ffi/sample_conversion.h"
#include "engine/ffi/shared_engine.h"
#include "engine/graph/random.h"
#include "ffi_fixture.h"
#include "flac_decode.h"

namespace {

using ffi_test::exported_text;
using ffi_test::render;
using ffi_test::tone_document;

// Every export that takes text answers these bytes with -2, as the status tables below show.
const char kBadUtf8[] = "\xC0\xAF";

class Exports : public ::testing::Test {
 protected:
  // The first init may answer 0 or 1, and both are accepted. The pause matters: while paused, a
  // device buffer is filled with silence and the engine's level is left as it is.
  void SetUp() override {
    const std::int32_t init = engine_init();
    ASSERT_TRUE(init == 0 || init == 1);
    engine_pause();
  }
  void load_tone() { ASSERT_EQ(engine_load_graph_json(tone_document().c_str()), 0); }
};

// What the exports answer before any graph is loaded: -1 for a null pointer, -2 for invalid UTF-8
// or for a call that needs a graph, -3 for text that does not parse into a graph, and 0 for a
// parameter on a node or name that does not exist.
TEST_F(Exports, StatusCodesOfAFreshEngine) {
  float buf[4] = {5, 5, 5, 5};
  // The sentinel pointer and the length 99 show afterwards that the failed FLAC render wrote to
  // neither output.
  std::uint8_t sentinel = 0;
  std::uint8_t* data = &sentinel;
  std::uint32_t len = 99;
  struct Case {
    const char* what;
    std::function<std::int32_t()> call;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"load NULL", [] { return engine_load_graph_json(nullptr); }, -1},
      {"load bad UTF-8", [] { return engine_load_graph_json(kBadUtf8); }, -2},
      {"load {}", [] { return engine_load_graph_json("{}"); }, -3},
      {"mutate without graph", [] { return engine_mutate(3, 0.2f); }, -2},
      {"render without graph", [&] { return engine_render(1.0f, buf, 4); }, -2},
      {"render 0 s without graph", [&] { return engine_render(0.0f, buf, 4); }, -2},
      {"flac without graph", [&] { return engine_render_flac(1.0f, &data, &len); }, -2},
      {"set_param on no node", [] { return engine_set_param(0, "frequency", 100.0f); }, 0},
      {"set_param bad UTF-8", [] { return engine_set_param(0, kBadUtf8, 1.0f); }, -2},
      {"global unknown name", [] { return engine_set_global_param("master_nothing", 1.0f); }, 0},
      {"global bad UTF-8", [] { return engine_set_global_param(kBadUtf8, 1.0f); }, -2},
      {"waveform", [&] { return engine_get_waveform(buf, 4); }, 4},
      {"second init", [] { return engine_init(); }, 0},
  };
  // The cases run in table order, so "second init" runs last and finds the engine already
  // initialized.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  // The FLAC render failed, so the caller's pointer and length must be exactly as they were.
  EXPECT_EQ(data, &sentinel);
  EXPECT_EQ(len, 99u);
  // No load succeeded, so the export is still the empty object.
  EXPECT_EQ(exported_text(), "{}");
}

// With a graph loaded, renders return the number of floats written, and that number is capped by
// the capacity: 1 s is 96000 stereo floats, but only 100 fit. The FLAC render allocates a buffer,
// which is released below with its length.
TEST_F(Exports, StatusCodesWithASoundLoaded) {
  load_tone();
  std::vector<float> buf(100, 5.0f);
  std::uint8_t* data = nullptr;
  std::uint32_t len = 0;
  struct Case {
    const char* what;
    std::function<std::int32_t()> call;
    std::int32_t expected;
  };
  // "load malformed" comes first: it fails with -3 while the tone is loaded, and the later cases
  // still find a graph to work on.
  const Case cases[] = {
      {"load malformed", [] { return engine_load_graph_json("[1, 2"); }, -3},
      {"load NULL", [] { return engine_load_graph_json(nullptr); }, -1},
      {"set_param", [] { return engine_set_param(0, "frequency", 220.0f); }, 0},
      {"set_param NULL", [] { return engine_set_param(0, nullptr, 220.0f); }, -1},
      {"global", [] { return engine_set_global_param("master_pitch", 1.5f); }, 0},
      {"global NULL", [] { return engine_set_global_param(nullptr, 1.5f); }, -1},
      {"waveform", [&] { return engine_get_waveform(buf.data(), 100); }, 100},
      {"render", [&] { return engine_render(1.0f, buf.data(), 100); }, 100},
      {"render NULL", [] { return engine_render(1.0f, nullptr, 100); }, -1},
      {"render capacity 0", [&] { return engine_render(1.0f, buf.data(), 0); }, -1},
      {"flac", [&] { return engine_render_flac(0.01f, &data, &len); }, 0},
      {"flac NULL cell", [&] { return engine_render_flac(0.01f, nullptr, &len); }, -1},
      {"mutate", [] { return engine_mutate(11, 0.5f); }, 0},
      {"generate", [] { return engine_generate_random(11, 4, 1); }, 0},
      {"play", [] { return engine_play(); }, 0},
      {"pause", [] { return engine_pause(); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  EXPECT_NE(data, nullptr);
  free_bytes(data, len);
  // engine_reset keeps a graph in the store, since the export afterwards is still not "{}".
  engine_reset();
  EXPECT_NE(exported_text(), "{}");
}

TEST_F(Exports, ExportOfTheEmptyEngineDoesNotLoadBack) {
  const std::string empty = exported_text();
  EXPECT_EQ(empty, "{}");
  // "{}" is refused with -3, so the export of an empty engine cannot be loaded back.
  EXPECT_EQ(engine_load_graph_json(empty.c_str()), -3);
  EXPECT_EQ(exported_text(), "{}");

  load_tone();
  const std::string loaded = exported_text();
  // Text that parses as JSON but has the wrong shape is also refused with -3.
  EXPECT_EQ(engine_load_graph_json("{\"nodes\": 3}"), -3);
  EXPECT_EQ(engine_load_graph_json(kBadUtf8), -2);
  // Neither refused load may replace the stored graph. A good export then reloads and exports to
  // the same text.
  EXPECT_EQ(exported_text(), loaded) << "a rejected load must keep the stored graph";
  EXPECT_EQ(engine_load_graph_json(loaded.c_str()), 0);
  EXPECT_EQ(exported_text(), loaded);
}

TEST_F(Exports, GenerateAndMutate) {
  // The third argument chooses the mode: 0 and 2 give the same graph for the same seed, while 1
  // gives a different one.
  ASSERT_EQ(engine_generate_random(42, 4, 0), 0);
  const std::string loop = exported_text();
  ASSERT_EQ(engine_generate_random(42, 4, 2), 0);
  EXPECT_EQ(exported_text(), loop) << "any open_mode other than 1 means loop evolution";
  ASSERT_EQ(engine_generate_random(42, 4, 1), 0);
  EXPECT_NE(exported_text(), loop);

  // The graph is parsed before engine_mutate, so the expected result can be built by calling
  // mutate_graph directly with the same seed and amount.
  tonalith::SoundGraph stored;
  ASSERT_TRUE(tonalith::from_json(exported_text(), stored));
  ASSERT_EQ(engine_mutate(987654321, 0.3f), 0);
  tonalith::SoundGraph mutated;
  ASSERT_TRUE(tonalith::from_json(exported_text(), mutated));
  EXPECT_EQ(mutated.seed, 987654321u);
  // The equality holds only because mutate_graph gives the same graph each time it gets the same
  // graph, seed and amount.
  EXPECT_EQ(exported_text(), tonalith::to_json(tonalith::mutate_graph(stored, 987654321, 0.3f)))
      << "the mutation of the stored graph as an export shows it";
}

TEST_F(Exports, SetParamPastTheLastNodeChangesNothing) {
  // Node parameters act on the runtime nodes, which only live output hears:
  // compare the first device buffer of fresh engines.
  const auto first_buffer = [this](const std::function<void()>& tweak) {
    EXPECT_EQ(engine_init(), 0);
    load_tone();
    tweak();
    engine_play();
    std::vector<float> device(2 * 512);
    tonalith::ffi::fill_device_buffer(device.data(), device.size());
    engine_pause();
    return device;
  };
  const std::vector<float> untouched = first_buffer([] {});
  EXPECT_EQ(first_buffer([] {
              // The tone has nodes 0 and 1 only, so index 2 is past the last node.
              EXPECT_EQ(engine_set_param(2, "frequency", 100.0f), 0);  // two nodes
              EXPECT_EQ(engine_set_param(0, "no_such_param", 100.0f), 0);
            }),
            untouched);
  // A real change to node 0 does alter the buffer, so the equality above is not passing merely
  // because no change is ever heard.
  EXPECT_NE(first_buffer([] { EXPECT_EQ(engine_set_param(0, "frequency", 100.0f), 0); }),
            untouched);

  // 0.1 s is 4800 frames, or 9600 floats. Global names are case-sensitive: "Master_volume" is
  // accepted with 0 and does nothing, while "master_volume" mutes the render.
  const std::vector<float> before = render(0.1f, 9600);
  EXPECT_EQ(engine_set_global_param("Master_volume", 0.0f), 0);
  EXPECT_EQ(render(0.1f, 9600), before);
  EXPECT_EQ(engine_set_global_param("master_volume", 0.0f), 0);
  EXPECT_NE(render(0.1f, 9600), before);
}

TEST_F(Exports, RenderCapacityAndFade) {
  load_tone();
  std::int32_t n = 0;
  // 1 s is 48000 frames, or 96000 floats, and 2 s is 192000 floats. Both fit exactly, so neither
  // is cut short.
  const std::vector<float> one = render(1.0f, 96000, &n);
  ASSERT_EQ(n, 96000);
  const std::vector<float> two = render(2.0f, 192000, &n);
  ASSERT_EQ(n, 192000);
  // Unfaded up to 2400 frames before the end, then scaled by 1 - i / 2400.
  for (std::size_t f = 0; f < 48000; ++f) {
    // The fade covers the last 2400 frames of the 1 s render. For example, frame 46800 gets 1 -
    // 1200 / 2400 = 0.5. Exact equality means the fade is a plain multiply applied to otherwise
    // identical samples.
    const float gain = f < 45600 ? 1.0f : 1.0f - static_cast<float>(f - 45600) / 2400.0f;
    ASSERT_EQ(one[2 * f], two[2 * f] * gain) << "frame " << f;
    ASSERT_EQ(one[2 * f + 1], two[2 * f + 1] * gain) << "frame " << f;
  }

  // A small capacity shortens the rendering, fade included: all 500 frames.
  const std::vector<float> short_render = render(1.0f, 1000, &n);
  // A capacity of 1000 floats allows 500 frames, and the fade then stretches over all of them:
  // frame 250 gets 1 - 250 / 500 = 0.5, and frame 0 keeps a gain of 1.
  ASSERT_EQ(n, 1000);
  for (std::size_t f = 0; f < 500; ++f) {
    const float gain = 1.0f - static_cast<float>(f) / 500.0f;
    ASSERT_EQ(short_render[2 * f], two[2 * f] * gain) << "frame " << f;
  }
  EXPECT_EQ(short_render[0], two[0]);

  // An odd capacity leaves its last float untouched.
  std::vector<float> odd(1001, 42.0f);
  // 1001 floats hold 500 whole stereo frames, which is 1000 floats, so the return value is 1000
  // and the last float is left as it was.
  EXPECT_EQ(engine_render(1.0f, odd.data(), 1001), 1000);
  EXPECT_EQ(odd[1000], 42.0f);
}

TEST_F(Exports, RenderOfNothingWritesNothing) {
  load_tone();
  float buf[4] = {3, 3, 3, 3};
  // Zero, negative and NaN durations all return 0 before anything is written to the buffer.
  EXPECT_EQ(engine_render(0.0f, buf, 4), 0);
  EXPECT_EQ(engine_render(-1.0f, buf, 4), 0);
  EXPECT_EQ(engine_render(NAN, buf, 4), 0);
  for (float v : buf) EXPECT_EQ(v, 3.0f);
}

TEST_F(Exports, RenderingsAreIdenticalAndIgnoreLiveOutput) {
  load_tone();
  const std::vector<float> first = render(0.5f, 48000);
  // Live output running the shared engine does not move the offline start.
  engine_play();
  std::vector<float> device(2048);
  for (int i = 0; i < 20; ++i) tonalith::ffi::fill_device_buffer(device.data(), device.size());
  engine_pause();
  EXPECT_EQ(render(0.5f, 48000), first);
  bool audible = false;
  // Checking that the sound is audible keeps the equality above from passing on two silent
  // renders.
  for (float v : first) audible = audible || std::fabs(v) > 0.01f;
  EXPECT_TRUE(audible);
}

TEST(FrameCount, SecondsTimes48000InSinglePrecisionTruncated) {
  using tonalith::ffi::frames_for_seconds;
  // The duration times 48000 is computed in float and then truncated, so 0.00001 s gives 0.48 and
  // therefore 0 frames. The 0.1 s case works out its expected value the same float way, rounding
  // included. Negative and NaN durations give 0, and infinite or huge ones saturate at UINT64_MAX.
  EXPECT_EQ(frames_for_seconds(1.0f), 48000u);
  EXPECT_EQ(frames_for_seconds(0.00001f), 0u);  // 0.48
  EXPECT_EQ(frames_for_seconds(0.1f), static_cast<std::uint64_t>(0.1f * 48000.0f));
  EXPECT_EQ(frames_for_seconds(-2.0f), 0u);
  EXPECT_EQ(frames_for_seconds(NAN), 0u);
  EXPECT_EQ(frames_for_seconds(INFINITY), UINT64_MAX);
  EXPECT_EQ(frames_for_seconds(1e30f), UINT64_MAX);
}

TEST_F(Exports, FlacDecodesToTheConvertedRendering) {
  load_tone();
  // 0.25 s is 12000 frames, or 24000 floats, and it fits the capacity exactly.
  const std::vector<float> floats = render(0.25f, 24000);
  std::uint8_t* data = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(engine_render_flac(0.25f, &data, &len), 0);
  ASSERT_NE(data, nullptr);
  // The bytes are copied before free_bytes, because the engine's buffer must not be read after it
  // is released.
  const std::vector<std::uint8_t> bytes(data, data + len);
  free_bytes(data, len);

  const DecodedFlac d = decode_flac(bytes);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.total_samples, 12000u);
  EXPECT_EQ(d.sample_rate, 48000u);
  ASSERT_EQ(d.interleaved.size(), floats.size());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    // Each decoded sample equals to_pcm16 of the float render, so the FLAC path converts with the
    // same rule. decode_flac has already checked the stream's MD5.
    ASSERT_EQ(d.interleaved[i], tonalith::ffi::to_pcm16(floats[i])) << "sample " << i;
  }
}

TEST_F(Exports, OwnershipReleases) {
  // A null pointer is accepted by both release calls, whatever length comes with it.
  free_string(nullptr);
  free_bytes(nullptr, 0);
  free_bytes(nullptr, 10);
  load_tone();
  std::uint8_t* data = nullptr;
  std::uint32_t len = 0;
  // Even a 0 s render produces a stream that starts with the "fLaC" marker and is longer than
  // those 4 bytes.
  ASSERT_EQ(engine_render_flac(0.0f, &data, &len), 0);
  EXPECT_GT(len, 4u);
  EXPECT_EQ(std::memcmp(data, "fLaC", 4), 0);
  // The buffer is released only when its returned length is passed back.
  free_bytes(data, 0);  // does nothing: the buffer stays valid
  EXPECT_EQ(std::memcmp(data, "fLaC", 4), 0);
  free_bytes(data, len);
}

TEST_F(Exports, WaveformAndLevelFollowTheLiveCallback) {
  std::vector<float> wave(256, 9.0f);
  // Before any graph is loaded, the waveform is 256 zeros, which overwrite the 9.0 prefill.
  ASSERT_EQ(engine_get_waveform(wave.data(), 256), 256);
  EXPECT_EQ(wave, std::vector<float>(256, 0.0f));

  load_tone();
  std::vector<float> device(2 * 1000);
  // Paused: silence, and the engine is left alone.
  tonalith::ffi::fill_device_buffer(device.data(), device.size());
  EXPECT_EQ(device, std::vector<float>(device.size(), 0.0f));
  EXPECT_EQ(engine_get_level(), 0.0f);

  engine_play();
  // Ten buffers of 1000 frames make 10000 frames, more than the 4096-sample ring holds, so the
  // ring is full.
  for (int i = 0; i < 10; ++i) tonalith::ffi::fill_device_buffer(device.data(), device.size());
  const float level = engine_get_level();
  EXPECT_GT(level, 0.0f);
  // 4096 ring samples, 1000 asked: nearest-index picks from the last device buffer.
  std::vector<float> points(1000);
  ASSERT_EQ(engine_get_waveform(points.data(), 1000), 1000);
  // Points from 760 on pick k = floor(4096 i / 1000) >= 3112, inside the last
  // buffer's 1000 frames, which fill ring positions 3096..4095 (oldest first).
  for (std::size_t i = 760; i < 1000; ++i) {
    // For example, i = 760 gives 4096 * 760 / 1000 = 3112 after integer division, which is frame
    // 16 of the last buffer. Each point is the mean of that frame's left and right samples.
    const std::size_t frame = 4096 * i / 1000 - 3096;
    ASSERT_EQ(points[i], (device[2 * frame] + device[2 * frame + 1]) * 0.5f) << "point " << i;
  }

  engine_pause();
  // Once paused, the callback writes silence and leaves the level at its last value.
  tonalith::ffi::fill_device_buffer(device.data(), device.size());
  EXPECT_EQ(device, std::vector<float>(device.size(), 0.0f));
  EXPECT_EQ(engine_get_level(), level) << "a paused stream must not touch the level";
}

// A device buffer longer than the engine's block is rendered as blocks of
// 512 frames: the sound, its control steps and the level are those of
// 512-frame buffers, whatever size the device asks for.
TEST_F(Exports, ALongDeviceBufferPlaysAsEngineBlocks) {
  // The tone with its pitch swept by an Lfo, which acts once per block.
  tonalith::SoundGraph swept;
  // The swept graph is the tone plus an Lfo node with id 2, whose output drives node 0's frequency
  // as a control connection.
  ASSERT_TRUE(tonalith::from_json(tone_document(), swept));
  tonalith::GraphNode lfo;
  lfo.id = 2;
  lfo.kind = tonalith::NodeKind::make_lfo({});
  lfo.params.set("rate", 7.0f);
  lfo.params.set("depth", 200.0f);
  swept.nodes.push_back(lfo);
  swept.connect(2, "out", 0, "frequency", tonalith::ConnectionKind::Control);
  const std::string document = tonalith::to_json(swept);
  // Fresh engines with that sound; the played samples, then the level.
  const auto play = [&document](std::size_t buffers, std::size_t frames) {
    EXPECT_EQ(engine_init(), 0);
    EXPECT_EQ(engine_load_graph_json(document.c_str()), 0);
    engine_play();
    std::vector<float> out;
    std::vector<float> device(2 * frames);
    for (std::size_t i = 0; i < buffers; ++i) {
      tonalith::ffi::fill_device_buffer(device.data(), device.size());
      out.insert(out.end(), device.begin(), device.end());
    }
    engine_pause();
    out.push_back(engine_get_level());
    return out;
  };
  const std::vector<float> in_blocks = play(16, 512);
  // 16 × 512, 4 × 2048 and 2 × 4096 all come to 8192 frames, so the three results have the same
  // length and can be compared directly.
  EXPECT_EQ(play(4, 2048), in_blocks);
  EXPECT_EQ(play(2, 4096), in_blocks);
  EXPECT_GT(in_blocks.back(), 0.0f);
}

// The level and waveform show the latest block heard by now: a block that
// the device will play later is rendered but not shown yet.
TEST_F(Exports, TapsShowWhatIsHeardNow) {
  load_tone();
  engine_play();
  std::vector<float> device(2 * 1024);
  // The last argument is the time the buffer will be heard. Zero is long past, so this buffer's
  // level and waveform show at once.
  tonalith::ffi::fill_device_buffer(device.data(), device.size(), 0);  // heard long ago
  const float level = engine_get_level();
  std::vector<float> heard(256);
  ASSERT_EQ(engine_get_waveform(heard.data(), 256), 256);
  EXPECT_GT(level, 0.0f);

  constexpr std::int64_t kAnHour = 3600LL * 1000 * 1000 * 1000;
  // This buffer is heard an hour from now, so the taps still show the earlier one while the engine
  // itself has rendered further.
  tonalith::ffi::fill_device_buffer(device.data(), device.size(),
                                    tonalith::ffi::steady_now_ns() + kAnHour);
  std::vector<float> now(256);
  ASSERT_EQ(engine_get_waveform(now.data(), 256), 256);
  EXPECT_EQ(now, heard);
  EXPECT_EQ(engine_get_level(), level);
  const tonalith::ffi::EngineHandle shared = tonalith::ffi::get_engine();
  // The engine is shared with the device callback, so its own level is read under the slot's
  // mutex.
  std::lock_guard lock(shared->mutex);
  EXPECT_NE(shared->engine.level(), level) << "the engine rendered on";
  engine_pause();
}

TEST_F(Exports, ALaterInitReplacesWhatIsHeard) {
  load_tone();
  engine_play();
  std::vector<float> device(2 * 512);
  tonalith::ffi::fill_device_buffer(device.data(), device.size());
  EXPECT_NE(device, std::vector<float>(device.size(), 0.0f));

  // engine_init puts a new, empty engine in the slot but leaves the play flag alone, so the next
  // buffer is silent and loading the tone brings sound back without another engine_play.
  EXPECT_EQ(engine_init(), 0);
  EXPECT_TRUE(tonalith::ffi::is_playing()) << "engine_init leaves the play flag alone";
  EXPECT_EQ(exported_text(), "{}");
  tonalith::ffi::fill_device_buffer(device.data(), device.size());
  EXPECT_EQ(device, std::vector<float>(device.size(), 0.0f)) << "the fresh engine has no sound yet";
  load_tone();
  tonalith::ffi::fill_device_buffer(device.data(), device.size());
  EXPECT_NE(device, std::vector<float>(device.size(), 0.0f));
  engine_pause();
}

// A non-finite global value is refused: stored, NaN would leave the live
// sound silent even after a valid value, until the next load.
TEST_F(Exports, NonFiniteGlobalValueIsRefusedAndTheSoundComesBack) {
  load_tone();
  engine_play();
  std::vector<float> device(2 * 512);
  struct Case {
    const char* name;
    float valid;
  };
  for (const Case c : {Case{"master_filter_cutoff", 1000.0f}, Case{"master_pitch", 1.0f}}) {
    const char* name = c.name;
    // Each refused value is followed by a rendered buffer, so a value that had been stored anyway
    // would have reached the sound before the valid value arrives.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
      EXPECT_EQ(engine_set_global_param(name, bad), -1) << name << " " << bad;
      tonalith::ffi::fill_device_buffer(device.data(), device.size());
    }
    EXPECT_EQ(engine_set_global_param(name, c.valid), 0);
    for (int i = 0; i < 4; ++i) tonalith::ffi::fill_device_buffer(device.data(), device.size());
    float peak = 0.0f;
    for (float x : device) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.01f) << name;
  }
  const tonalith::ffi::EngineHandle shared = tonalith::ffi::get_engine();
  std::lock_guard lock(shared->mutex);
  // The refused values left no trace: the cutoff is the last valid value set.
  EXPECT_EQ(shared->engine.global_params().master_filter_cutoff, 1000.0f);
  engine_pause();
}

TEST_F(Exports, AHandleOutlivesTheSlot) {
  load_tone();
  // EngineHandle is shared ownership, since a weak_ptr is taken from one below. The held engine
  // keeps its graph after engine_init has put a new engine in the slot.
  const tonalith::ffi::EngineHandle held = tonalith::ffi::get_engine();
  ASSERT_EQ(engine_init(), 0);
  EXPECT_NE(tonalith::ffi::get_engine(), held);
  std::lock_guard lock(held->mutex);
  EXPECT_NE(held->engine.loaded_graph(), nullptr);
}

// The device callback holds the engine it renders for the whole buffer; an
// engine_init meanwhile must not leave the callback to free it at the end.
TEST_F(Exports, AnEngineReplacedDuringABufferIsFreedByTheNextCall) {
  load_tone();
  // This takes the handle the device callback would hold while it renders a buffer.
  tonalith::ffi::EngineHandle rendering = tonalith::ffi::get_output_engine();
  const std::weak_ptr<tonalith::ffi::SharedEngine> old = rendering;
  ASSERT_EQ(engine_init(), 0);
  // Dropping the callback's handle does not free the replaced engine. It is freed on the next
  // exported call, here engine_get_level.
  rendering.reset();  // the buffer ends
  EXPECT_FALSE(old.expired()) << "the device thread let go of the last handle";
  engine_get_level();
  EXPECT_TRUE(old.expired()) << "the next call frees the replaced engine";

  const std::weak_ptr<tonalith::ffi::SharedEngine> unheld = tonalith::ffi::get_engine();
  ASSERT_EQ(engine_init(), 0);
  // An engine that no output handle holds is freed by engine_init itself.
  EXPECT_TRUE(unheld.expired()) << "an engine nobody renders is freed by the init itself";
}

}  // namespace
