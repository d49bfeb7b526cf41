#pragma once

#include "tonalith/tonalith.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Every export the binding looks up, in the order of lookup: the field
// that holds it, the export's name, and whether the sound service calls it
// directly (public) or only through the wrappers below (private). The last
// two, engine_render_flac and free_bytes, are optional and come as a pair;
// the others are required. Each field is a callable with the export's own
// signature, from the engine's C header.
#define MURMEL_ENGINE_EXPORTS(X)                             \
  X(engineInit, engine_init, public)                         \
  X(engineGenerateRandom, engine_generate_random, public)    \
  X(engineMutate, engine_mutate, public)                     \
  X(_engineLoadGraph, engine_load_graph_json, private)       \
  X(_engineExportGraph, engine_export_graph, private)        \
  X(_engineSetParam, engine_set_param, private)              \
  X(_engineSetGlobalParam, engine_set_global_param, private) \
  X(engineReset, engine_reset, public)                       \
  X(_engineRender, engine_render, private)                   \
  X(_engineGetWaveform, engine_get_waveform, private)        \
  X(_engineGetLevel, engine_get_level, private)              \
  X(enginePlay, engine_play, public)                         \
  X(enginePause, engine_pause, public)                       \
  X(_freeString, free_string, private)                       \
  X(_engineRenderFlac, engine_render_flac, private)          \
  X(_freeBytes, free_bytes, private)

// One bound export: called like the function it was looked up as. Only the
// binding sets it.
template <typename Fn>
class EngineExport;

template <typename R, typename... Args>
class EngineExport<R (*)(Args...)> {
 public:
  EngineExport() = default;
  EngineExport(const EngineExport&) = delete;
  EngineExport& operator=(const EngineExport&) = delete;

  R operator()(Args... args) const { return _fn(args...); }
  explicit operator bool() const { return _fn != nullptr; }

 private:
  friend class DspBindings;
  R (*_fn)(Args...) = nullptr;
};

// The run-time binding to the sound engine library. The library is opened
// with dlopen and its exports are looked up by name; nothing links it.
// Construction either yields a complete binding or throws.
class DspBindings {
 public:
  // Searches the default places (defaultLibraryPaths()).
  DspBindings();
  // Tries the given paths in order; the first that opens is bound.
  explicit DspBindings(const QStringList& libraryPaths);
  ~DspBindings();

  DspBindings(const DspBindings&) = delete;
  DspBindings& operator=(const DspBindings&) = delete;

  // The engine's own folder first, then this checkout's build, then the
  // system's search, then /usr/local/lib.
  static QStringList defaultLibraryPaths();

  // The callables of the exports that the sound service calls directly
  // (engineInit, engineGenerateRandom, engineMutate, engineReset,
  // enginePlay, enginePause), generated from the list below. engineReset is
  // bound and offered like the others, though the application never resets
  // the engine: a library without engine_reset is not a complete engine.
#define MURMEL_DECLARE_EXPORT(field, symbol, access) \
  access:                                            \
  EngineExport<decltype(&::symbol)> field;
  MURMEL_ENGINE_EXPORTS(MURMEL_DECLARE_EXPORT)
#undef MURMEL_DECLARE_EXPORT

 public:
  // Interleaved stereo at 48000 Hz; empty when the engine renders nothing.
  QList<float> render(double seconds) const;
  // A FLAC stream, or nothing when FLAC is not bound or the engine fails.
  std::optional<QByteArray> renderFlac(double seconds) const;
  std::optional<QString> exportGraph() const;
  int loadGraph(const QString& json) const;
  int setGlobalParam(const QString& name, double value) const;
  // Up to 256 of the most recent output samples, oldest first.
  QList<float> getWaveform() const;
  double getLevel() const;

  // Whether engine_render_flac and free_bytes are both bound.
  bool hasFlac() const {
    return _engineRenderFlac && _freeBytes;
  }

  // The path that opened.
  const QString& libraryPath() const {
    return _libraryPath;
  }

  static constexpr std::uint32_t waveformPoints = 256;

 private:
  void _loadLibrary(const QStringList& libraryPaths);
  void _bindFunctions();

  void* _lib = nullptr;
  bool _pinned = false;
  QString _libraryPath;
};
