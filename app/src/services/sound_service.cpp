/*
 * Builds the sound service around one engine binding. The two public constructors start the
 * engine, from its default places or from the given paths, and hand it to a private constructor.
 * That constructor shares the binding with every part and relays the globals' signals as the
 * service's own.
 */
#include "app/src/services/sound_service.h"

#include "app/src/services/engine_start.h"

SoundService::SoundService(QObject* parent) : SoundService(startEngine(std::nullopt), parent) {}

SoundService::SoundService(const QStringList& libraryPaths, QObject* parent)
    : SoundService(startEngine(libraryPaths), parent) {}

// Members are built in declaration order, so _bindings is set before the parts take its raw
// pointer or, for the renderer, a shared copy of it.
SoundService::SoundService(std::unique_ptr<const DspBindings> bindings, QObject* parent)
    : QObject(parent),
      _bindings(std::move(bindings)),
      _maker(_bindings.get()),
      _globals(_bindings.get(), this),
      _renderer(_bindings),
      _feed(_bindings.get(), this) {
  // Relaying these lets screens connect to the service alone instead of reaching into its globals
  // part.
  connect(&_globals, &SoundGlobals::globalValueChanged, this, &SoundService::globalValueChanged);
  connect(&_globals, &SoundGlobals::globalValuesReplaced, this,
          &SoundService::globalValuesReplaced);
}
