#pragma once

#include <QString>

#include <stdexcept>

// Raised by the lookup of a message set for a language that has none. The
// localization scope checks isSupported first, so meeting it means a caller
// skipped that check.
class UnsupportedLocaleError : public std::runtime_error {
 public:
  explicit UnsupportedLocaleError(const QString& localeText);

  // The locale as it was asked for, e.g. "fa" or "fa_IR".
  const QString& localeText() const noexcept { return _localeText; }
  QString message() const { return QString::fromUtf8(what()); }

 private:
  QString _localeText;
};
