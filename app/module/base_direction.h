#pragma once

#include <QString>

// A text as it is shown in a language written in `rightToLeft` (or left to
// right): when its first strong character runs the other way, or it has none
// (a paragraph that starts "© 2026 Murmel Studio." in Arabic), a leading
// right-to-left (or left-to-right) mark gives it the language's base
// direction, so that Qt aligns it and orders its runs as the language reads.
QString withBaseDirection(const QString& text, bool rightToLeft);
