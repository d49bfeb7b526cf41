#pragma once

#include <optional>

// Where the keys that scroll a view take its content: the arrows by a step,
// Page Up and Page Down by a page less one step (so that a line stays in
// view), Home and End to either end.
namespace scrollKeys {

// About two lines of body text.
inline constexpr double lineStep = 40;

enum class Key { up, down, pageUp, pageDown, home, end };

// The content's new top edge (as a Flickable's contentY, `top` being its
// originY), or none when the content fits the view and nothing scrolls.
std::optional<double> positionAfter(Key key, double position, double top, double contentHeight,
                                    double viewHeight);

}  // namespace scrollKeys
