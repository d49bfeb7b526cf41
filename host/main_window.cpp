/*
 * Titles the main window, sizes it to kWidth by kHeight and shows it.
 */
#include "host/main_window.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace MainWindow {

void show(QQuickWindow& window) {
  window.setTitle(QStringLiteral("Murmel"));
  QRect frame(0, 0, kWidth, kHeight);
  // Without a primary screen, the frame stays at the origin.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    frame.moveCenter(screen->availableGeometry().center());
  window.setGeometry(frame);
  window.show();
}

}  // namespace MainWindow
