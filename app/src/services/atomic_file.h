#pragma once

#include <QString>

#include <string>

// Writes text to path aside and renames it into place, so that a crash or a
// full disk mid-write leaves the previous file whole. On failure returns
// false and sets error.
bool writeFileAtomically(const QString& path, const std::string& text, QString* error);
