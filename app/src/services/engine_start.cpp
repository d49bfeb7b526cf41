/*
 * Constructs the bindings, which throw when no library opens or a required export is missing, then
 * calls engineInit once. Any exception is caught and logged, and null is returned instead.
 */
#include "app/src/services/engine_start.h"

#include <QDebug>

#include <exception>

std::unique_ptr<const DspBindings> startEngine(const std::optional<QStringList>& libraryPaths) {
  try {
    auto bindings = libraryPaths ? std::make_unique<const DspBindings>(*libraryPaths)
                                 : std::make_unique<const DspBindings>();
    // Whatever engineInit returns is only logged; the bindings are returned either way.
    const int result = bindings->engineInit();
    qDebug().noquote() << QStringLiteral("DSP 引擎初始化成功 (result=%1)").arg(result);
    return bindings;
  } catch (const std::exception& error) {
    qDebug().noquote() << QStringLiteral("DSP 引擎加载失败: ") + QString::fromUtf8(error.what());
  } catch (...) {
    qDebug().noquote() << QStringLiteral("DSP 引擎加载失败: unknown error");
  }
  return nullptr;
}
