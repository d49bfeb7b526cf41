#include "app/src/services/sound_service.h"

#include "app/src/services/wav_encoder.h"

#include <QDebug>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

void putParam(GlobalValues& params, const QString& name, double value) {
  for (auto& entry : params) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  params.append({name, value});
}

}  // namespace

const GlobalValues& SoundService::defaultParams() {
  return defaultGlobalValues();
}

SoundService::SoundService(QObject* parent)
    : SoundFeed(parent), _random(QRandomGenerator::securelySeeded()), _params(defaultParams()) {
  _tryInitNative(std::nullopt);
}

SoundService::SoundService(const QStringList& libraryPaths, QObject* parent)
    : SoundFeed(parent), _random(QRandomGenerator::securelySeeded()), _params(defaultParams()) {
  _tryInitNative(libraryPaths);
}

void SoundService::_tryInitNative(const std::optional<QStringList>& libraryPaths) {
  try {
    _bindings = libraryPaths ? std::make_unique<DspBindings>(*libraryPaths)
                             : std::make_unique<DspBindings>();
    const int result = _bindings->engineInit();
    _ready = true;
    qDebug().noquote() << QStringLiteral("DSP 引擎初始化成功 (result=%1)").arg(result);
  } catch (const std::exception& error) {
    _ready = false;
    qDebug().noquote() << QStringLiteral("DSP 引擎加载失败: ") + QString::fromUtf8(error.what());
  } catch (...) {
    _ready = false;
    qDebug().noquote() << QStringLiteral("DSP 引擎加载失败: unknown error");
  }
}

std::uint32_t SoundService::_nextSeed() {
  // generate() is uniform over the whole 32-bit range.
  return _random.generate();
}

QString SoundService::generateRandomSound(bool openMode) {
  const std::uint32_t seed = _nextSeed();
  if (!ready()) return QStringLiteral("{\"seed\": %1, \"mock\": true}").arg(seed);
  _bindings->engineGenerateRandom(seed, voiceCount, openMode ? 1 : 0);
  return _bindings->exportGraph().value_or(QString());
}

QString SoundService::mutateSound(const QString& current) {
  const std::uint32_t seed = _nextSeed();
  if (!ready())
    return QStringLiteral("{\"seed\": %1, \"mock\": true, \"mutated\": true}").arg(seed);
  // The engine mutates the graph it holds; `current` is only the fallback.
  _bindings->engineMutate(seed, mutationAmount);
  return _bindings->exportGraph().value_or(current);
}

void SoundService::play(const QString& json) {
  if (!ready()) return;
  if (!json.isEmpty()) _bindings->loadGraph(json);
  _bindings->enginePlay();
}

void SoundService::stop() {
  if (ready()) _bindings->enginePause();
}

std::optional<QByteArray> SoundService::renderWav(double seconds) {
  if (!ready()) return std::nullopt;
  const QList<float> samples = _bindings->render(seconds);
  if (samples.isEmpty()) return std::nullopt;
  try {
    return encodeWav(samples);
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

std::optional<QByteArray> SoundService::renderFlac(double seconds) {
  if (!ready()) return std::nullopt;
  return _bindings->renderFlac(seconds);
}

bool SoundService::flacSupported() const {
  return ready() && _bindings->hasFlac();
}

double SoundService::getLevel() const {
  return ready() ? _bindings->getLevel() : 0.0;
}

QList<float> SoundService::getWaveform() const {
  return ready() ? _bindings->getWaveform() : QList<float>();
}

void SoundService::setGlobalParam(const QString& name, double value) {
  if (!std::isfinite(value)) return;
  putParam(_params, name, value);
  if (ready()) _bindings->setGlobalParam(name, value);
  if (const auto id = tonalith::global_id(name.toStdString()))
    emit globalValueChanged(static_cast<int>(*id));
}

void SoundService::setGlobalParam(tonalith::GlobalId id, double value) {
  setGlobalParam(globalName(id), value);
}

double SoundService::globalValue(tonalith::GlobalId id) const {
  const QString name = globalName(id);
  for (const auto& [key, value] : _params)
    if (key == name) return value;
  return tonalith::global_info(id).default_value;
}

void SoundService::applyGlobalParams(const GlobalValues& values) {
  _params = defaultParams();
  for (const auto& [name, value] : values)
    if (std::isfinite(value)) putParam(_params, name, value);
  if (ready())
    for (const auto& [name, value] : _params) _bindings->setGlobalParam(name, value);
  emit globalValuesReplaced();
}
