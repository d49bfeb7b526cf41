#include "app/src/services/dsp_bindings.h"

#include <QFile>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr char libraryName[] = "libtonalith.so";
constexpr double renderSampleRate = 48000.0;

// Runs a release step on every way out of a scope, exceptions included.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : _f(std::move(f)) {}
  ~ScopeExit() { _f(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F _f;
};

QString executableDir() {
  std::error_code error;
  const auto exe = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return {};
  return QFile::decodeName(exe.parent_path().c_str());
}

void* lookup(void* lib, const char* name) {
  dlerror();
  void* symbol = dlsym(lib, name);
  if (symbol == nullptr) {
    const char* error = dlerror();
    throw std::runtime_error(error != nullptr ? error : std::string("undefined symbol: ") + name);
  }
  return symbol;
}

void* tryLookup(void* lib, const char* name) {
  dlerror();
  void* symbol = dlsym(lib, name);
  dlerror();
  return symbol;
}

// Whether an export of the list is one of the optional pair.
constexpr bool isOptional(std::string_view symbol) {
  return symbol == "engine_render_flac" || symbol == "free_bytes";
}

QList<float> firstFloats(QList<float>&& buffer, std::int32_t count) {
  if (count < 1) return {};
  if (count < buffer.size()) buffer.resize(count);
  return std::move(buffer);
}

}  // namespace

DspBindings::DspBindings() : DspBindings(defaultLibraryPaths()) {}

DspBindings::DspBindings(const QStringList& libraryPaths) {
  _loadLibrary(libraryPaths);
  try {
    _bindFunctions();
  } catch (...) {
    dlclose(_lib);
    _lib = nullptr;
    throw;
  }
  // Live output keeps running engine code on its own thread until the
  // process ends, so the library must never be unmapped: pin it, which
  // lets this object give its own handle back like any other.
  if (void* pin = dlopen(QFile::encodeName(_libraryPath).constData(),
                         RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
    dlclose(pin);
    _pinned = true;
  }
}

DspBindings::~DspBindings() {
  if (_pinned) dlclose(_lib);
}

QStringList DspBindings::defaultLibraryPaths() {
  QStringList paths;
  const QString exeDir = executableDir();
  if (!exeDir.isEmpty()) paths << exeDir + "/../lib/" + libraryName;
#ifdef MURMEL_ENGINE_BUILD_DIR
  paths << QStringLiteral(MURMEL_ENGINE_BUILD_DIR "/") + libraryName;
#endif
  paths << QString::fromLatin1(libraryName);
  paths << QStringLiteral("/usr/local/lib/") + libraryName;
  return paths;
}

void DspBindings::_loadLibrary(const QStringList& libraryPaths) {
  for (const QString& path : libraryPaths) {
    if (void* lib = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
      _lib = lib;
      _libraryPath = path;
      return;
    }
    dlerror();
  }
  throw std::runtime_error(std::string("无法加载 ") + libraryName);
}

void DspBindings::_bindFunctions() {
  // The required exports one after the other; the first that is missing throws.
#define MURMEL_BIND_REQUIRED(field, symbol, access)                           \
  if constexpr (!isOptional(#symbol)) {                                       \
    field._fn = reinterpret_cast<decltype(field._fn)>(lookup(_lib, #symbol)); \
  }
  MURMEL_ENGINE_EXPORTS(MURMEL_BIND_REQUIRED)
#undef MURMEL_BIND_REQUIRED

  // FLAC comes as a pair: half of it is as good as none.
  void* renderFlac = tryLookup(_lib, "engine_render_flac");
  void* freeBytes = renderFlac != nullptr ? tryLookup(_lib, "free_bytes") : nullptr;
  if (renderFlac != nullptr && freeBytes != nullptr) {
    _engineRenderFlac._fn = reinterpret_cast<decltype(_engineRenderFlac._fn)>(renderFlac);
    _freeBytes._fn = reinterpret_cast<decltype(_freeBytes._fn)>(freeBytes);
  }
}

QList<float> DspBindings::render(double seconds) const {
  const double frames = std::ceil(renderSampleRate * seconds);
  // A capacity the engine cannot be told (or a length that is no length)
  // renders nothing rather than an unbounded allocation.
  if (!(frames >= 1.0) || 2.0 * frames > std::numeric_limits<std::uint32_t>::max()) return {};
  const auto capacity = static_cast<std::uint32_t>(2.0 * frames);
  QList<float> buffer(capacity, 0.0f);
  const std::int32_t count = _engineRender(static_cast<float>(seconds), buffer.data(), capacity);
  return firstFloats(std::move(buffer), count);
}

std::optional<QByteArray> DspBindings::renderFlac(double seconds) const {
  if (!hasFlac()) return std::nullopt;
  std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  const std::int32_t result = _engineRenderFlac(static_cast<float>(seconds), &data, &length);
  if (result != 0 || data == nullptr) return std::nullopt;
  const ScopeExit giveBack([&] { _freeBytes(data, length); });
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

std::optional<QString> DspBindings::exportGraph() const {
  char* text = _engineExportGraph();
  if (text == nullptr) return std::nullopt;
  const ScopeExit giveBack([&] { _freeString(text); });
  return QString::fromUtf8(text);
}

int DspBindings::loadGraph(const QString& json) const {
  const QByteArray utf8 = json.toUtf8();
  return _engineLoadGraph(utf8.constData());
}

int DspBindings::setGlobalParam(const QString& name, double value) const {
  const QByteArray utf8 = name.toUtf8();
  // A finite value stays finite in single precision, for the engine to clamp.
  constexpr double largest = std::numeric_limits<float>::max();
  const double narrowed = std::isfinite(value) ? std::clamp(value, -largest, largest) : value;
  return _engineSetGlobalParam(utf8.constData(), static_cast<float>(narrowed));
}

QList<float> DspBindings::getWaveform() const {
  QList<float> buffer(waveformPoints, 0.0f);
  const std::int32_t count = _engineGetWaveform(buffer.data(), waveformPoints);
  return firstFloats(std::move(buffer), count);
}

double DspBindings::getLevel() const {
  return static_cast<double>(_engineGetLevel());
}
