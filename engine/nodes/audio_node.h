// The common interface of every runtime audio node.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/nodes/param_id.h"

namespace tonalith {

// One signal-processing object driven a block at a time. All operations run
// on the audio thread: they never allocate, lock or throw.
class AudioNode {
 public:
  virtual ~AudioNode() = default;

  // Renders n samples into out. Processors compute out[i] from in[i];
  // sources and modulators ignore in (which may then be null).
  virtual void process(const float* in, float* out, std::size_t n) noexcept = 0;

  // Sets the parameter called name (exact, case-sensitive match); unknown
  // names are ignored. Values are clamped to the node's range, not rejected.
  void set_param(std::string_view name, float value) noexcept {
    if (const auto id = param_id(name)) set(*id, value);
  }
  // The same for a resolved name; a parameter the node lacks is ignored.
  virtual void set(ParamId id, float value) noexcept = 0;

  // Clears the running state (phases, memories, buffers), keeps parameters.
  virtual void reset() noexcept = 0;

 protected:
  AudioNode() = default;
  AudioNode(const AudioNode&) = default;
  AudioNode& operator=(const AudioNode&) = default;
};

}  // namespace tonalith
