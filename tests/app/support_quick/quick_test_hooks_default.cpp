/*
 * Weak, empty hook defaults, replaced at link time by any test that defines them.
 */
#include "quick_test_setup.h"

__attribute__((weak)) void murmelQuickTestApplicationAvailable() {}
__attribute__((weak)) void murmelQuickTestEngineAvailable(QQmlEngine*) {}
