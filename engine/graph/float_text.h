// Decimal text of 32-bit floats as the sound graph document writes them.
#pragma once

#include <string>

namespace tonalith {

// Appends the shortest digits that read back as `value` (the nearest such
// string when several have that length), positional for decimal exponents
// -6..12 and scientific otherwise: "440.0", "0.001", "1e-7", "1.5e+13".
// NaN and infinities are written as "null".
void append_float_text(std::string& out, float value);

std::string float_text(float value);

}  // namespace tonalith
