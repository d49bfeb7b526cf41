/*
 * Wraps dlopen and dlsym for the fake engine libraries. The constructor opens one library, looks
 * up its fake_ control functions and resets its state. The function pointers and log readers then
 * stay usable for as long as the object lives.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// The test's own handle on a fake engine library: it shares the library's
// state with the binding under test, so it can set answers and read the log.
class FakeEngine {
 public:
  explicit FakeEngine(const char* path) : _lib(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    // The loader's own reason becomes the exception message.
    if (_lib == nullptr) throw std::runtime_error(dlerror());
    reset = sym<void (*)()>("fake_reset");
    _log = sym<const char* (*)()>("fake_log");
    _clearLog = sym<void (*)()>("fake_clear_log");
    setInitResult = sym<void (*)(std::int32_t)>("fake_set_init_result");
    setStatus = sym<void (*)(std::int32_t)>("fake_set_status");
    setRenderResult = sym<void (*)(std::int32_t)>("fake_set_render_result");
    setWaveformResult = sym<void (*)(std::int32_t)>("fake_set_waveform_result");
    setFlac = sym<void (*)(std::int32_t, std::uint32_t)>("fake_set_flac");
    setLevel = sym<void (*)(float)>("fake_set_level");
    setExport = sym<void (*)(const char*)>("fake_set_export");
    // Reset runs only after every lookup has succeeded, so each test starts with default answers
    // and an empty log.
    reset();
  }
  // dlclose drops only this object's reference; a binding that opened the same library still holds
  // its own.
  ~FakeEngine() { dlclose(_lib); }
  // Copies are refused because each one would close the same handle again.
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  // The log is newline-separated and empty parts are skipped, so an empty log gives an empty list.
  QStringList calls() const { return QString::fromUtf8(_log()).split('\n', Qt::SkipEmptyParts); }
  // The calls since the last clear, then clears them.
  QStringList takeCalls() {
    QStringList result = calls();
    _clearLog();
    return result;
  }

  void (*reset)() = nullptr;
  void (*setInitResult)(std::int32_t) = nullptr;
  void (*setStatus)(std::int32_t) = nullptr;
  void (*setRenderResult)(std::int32_t) = nullptr;
  void (*setWaveformResult)(std::int32_t) = nullptr;
  void (*setFlac)(std::int32_t, std::uint32_t) = nullptr;
  void (*setLevel)(float) = nullptr;
  void (*setExport)(const char*) = nullptr;

  // Same value as the fake's own sentinel. Passed to setRenderResult or setWaveformResult, it
  // makes the fake fill the whole buffer again.
  static constexpr std::int32_t fillCapacity = 0x7fffffff;

 private:
  template <typename Fn>
  Fn sym(const char* name) {
    void* symbol = dlsym(_lib, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("fake lacks ") + name);
    return reinterpret_cast<Fn>(symbol);
  }

  void* _lib;
  const char* (*_log)() = nullptr;
  void (*_clearLog)() = nullptr;
};
