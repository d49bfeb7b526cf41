#pragma once

#include "engine/ffi/tonalith.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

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

  // Called directly by the sound service.
  int engineInit() const;
  int engineGenerateRandom(std::uint64_t seed, std::uint32_t voices, std::int32_t openMode) const;
  int engineMutate(std::uint64_t seed, double amount) const;
  // Bound and offered like the others, though the application never resets
  // the engine: a library without engine_reset is not a complete engine.
  void engineReset() const;
  int enginePlay() const;
  int enginePause() const;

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
  bool hasFlac() const { return _engineRenderFlac != nullptr && _freeBytes != nullptr; }

  // The path that opened.
  const QString& libraryPath() const { return _libraryPath; }

  static constexpr std::uint32_t waveformPoints = 256;

 private:
  // Pointer types from the engine's C header; the library itself is never
  // linked, only opened.
  using InitFn = decltype(&::engine_init);
  using GenerateRandomFn = decltype(&::engine_generate_random);
  using MutateFn = decltype(&::engine_mutate);
  using LoadGraphFn = decltype(&::engine_load_graph_json);
  using ExportGraphFn = decltype(&::engine_export_graph);
  using SetParamFn = decltype(&::engine_set_param);
  using SetGlobalParamFn = decltype(&::engine_set_global_param);
  using ResetFn = decltype(&::engine_reset);
  using RenderFn = decltype(&::engine_render);
  using GetWaveformFn = decltype(&::engine_get_waveform);
  using GetLevelFn = decltype(&::engine_get_level);
  using PlayFn = decltype(&::engine_play);
  using PauseFn = decltype(&::engine_pause);
  using FreeStringFn = decltype(&::free_string);
  using RenderFlacFn = decltype(&::engine_render_flac);
  using FreeBytesFn = decltype(&::free_bytes);

  void _loadLibrary(const QStringList& libraryPaths);
  void _bindFunctions();

  void* _lib = nullptr;
  bool _pinned = false;
  QString _libraryPath;

  InitFn _engineInit = nullptr;
  GenerateRandomFn _engineGenerateRandom = nullptr;
  MutateFn _engineMutate = nullptr;
  LoadGraphFn _engineLoadGraph = nullptr;
  ExportGraphFn _engineExportGraph = nullptr;
  SetParamFn _engineSetParam = nullptr;  // required, though nothing sets node parameters one by one
  SetGlobalParamFn _engineSetGlobalParam = nullptr;
  ResetFn _engineReset = nullptr;
  RenderFn _engineRender = nullptr;
  GetWaveformFn _engineGetWaveform = nullptr;
  GetLevelFn _engineGetLevel = nullptr;
  PlayFn _enginePlay = nullptr;
  PauseFn _enginePause = nullptr;
  FreeStringFn _freeString = nullptr;

  RenderFlacFn _engineRenderFlac = nullptr;
  FreeBytesFn _freeBytes = nullptr;
};
