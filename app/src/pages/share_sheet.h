#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

class QQuickItem;

// The desktop's share sheet, reached over the host's share channel.
namespace shareSheet {

// The rectangle that the window's overlay layer covers, in global
// coordinates; nothing when there is no such layer or it is in no window.
std::optional<QRectF> originOf(const QQuickItem* overlay);

// Hands one file to the share sheet. Its answer is not used. When the
// desktop could not show the file, Notices tells where it is, and the
// reason is one debug line.
void shareFile(const QString& path, const QString& subject, const std::optional<QRectF>& origin);

// The messages of shares that the desktop could not show: the file's folder
// and name, in the program's current language. One for the process, so that
// whoever shares a file, the screen that shows messages hears of it.
class Notices : public QObject {
  Q_OBJECT

 public:
  static Notices& instance();

 signals:
  void notShown(const QString& message);
};

}  // namespace shareSheet
