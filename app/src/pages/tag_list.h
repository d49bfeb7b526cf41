#pragma once

#include <QString>
#include <QStringList>

// A snapshot's tags as the user types them: one text, pieces apart at every
// ",". Splitting trims each piece and drops the empty ones, keeping order and
// duplicates, so " a,, b , a" gives a, b, a.
QStringList splitTags(const QString& text);
// The tags as one text, joined by ", ".
QString joinTags(const QStringList& tags);
