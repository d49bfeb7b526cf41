#pragma once

#include "app/main/murmel_app_state.h"

#include <QQuickWindow>

#include <memory>

class QQmlEngine;

// The application's entry, called by the host program once its platform
// plug-ins are registered: names the application (its folders follow the
// names), loads the saved language before the first frame and builds the
// root view `MurmelApp`. Returns its window, not yet shown, or null when
// the view cannot be built (the errors are logged).
std::unique_ptr<QQuickWindow> murmelMain(QQmlEngine& engine);
// The same, with the system's preferred locale given.
std::unique_ptr<QQuickWindow> murmelMain(QQmlEngine& engine,
                                         MurmelAppState::SystemLocale systemLocale);
