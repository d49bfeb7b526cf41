#pragma once

class QQuickWindow;

// The program's one main window: its size, title and place on the screen
// are the host's, whatever the application's root view asks for.
namespace MainWindow {
constexpr int kWidth = 1100;
constexpr int kHeight = 760;

// Gives the window its frame, centred on the primary screen, and shows it.
void show(QQuickWindow& window);
}  // namespace MainWindow
