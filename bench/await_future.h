#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>

// Runs the event loop until the future is done (its results arrive through it).
inline void await(const QFuture<void>& future) {
  if (future.isFinished()) return;
  QFutureWatcher<void> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  if (!future.isFinished()) loop.exec();
}

template <typename Result>
void await(const QFuture<Result>& future) {
  await(QFuture<void>(future));
}
