#pragma once

#include <QRectF>
#include <QString>

#include <optional>

class QQuickItem;

// The desktop's share sheet, reached over the host's share channel.
namespace shareSheet {

// The rectangle that the window's overlay layer covers, in global
// coordinates; nothing when there is no such layer or it is in no window.
std::optional<QRectF> originOf(const QQuickItem* overlay);

// Hands one file to the share sheet. Its answer is not used; a failure of
// the channel is one debug line.
void shareFile(const QString& path, const QString& subject, const std::optional<QRectF>& origin);

}  // namespace shareSheet
