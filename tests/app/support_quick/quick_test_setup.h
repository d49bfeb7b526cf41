#pragma once

class QQmlEngine;

// Hooks a test executable may define (weak defaults do nothing): before the
// first engine, and for each engine, e.g. to install fakes.
void murmelQuickTestApplicationAvailable();
void murmelQuickTestEngineAvailable(QQmlEngine* engine);
