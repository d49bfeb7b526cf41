#pragma once

#include <string>

// Printed plain: these strings become test names.
inline std::string plain(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n')
      out += "\\n";
    else
      out += *p == '"' ? '\'' : *p;
  }
  return out.empty() ? "(empty)" : out;
}
