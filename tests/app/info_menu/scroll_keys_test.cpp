#include "scroll_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using scrollKeys::Key;
using scrollKeys::lineStep;
using scrollKeys::positionAfter;

struct Case {
  const char* name;
  Key key;
  double position;
  double top;
  double contentHeight;
  double viewHeight;
  std::optional<double> expected;
};

TEST(ScrollKeys, MoveByStepPageOrToAnEnd) {
  // Content 1000 high in a view of 300: positions 0 to 700.
  const Case cases[] = {
      {"down a step", Key::down, 0, 0, 1000, 300, lineStep},
      {"up a step", Key::up, 100, 0, 1000, 300, 100 - lineStep},
      {"up at the top stays", Key::up, 0, 0, 1000, 300, 0},
      {"down near the end stops there", Key::down, 690, 0, 1000, 300, 700},
      {"page down keeps a step in view", Key::pageDown, 0, 0, 1000, 300, 300 - lineStep},
      {"page up", Key::pageUp, 600, 0, 1000, 300, 600 - (300 - lineStep)},
      {"page up near the top stops there", Key::pageUp, 100, 0, 1000, 300, 0},
      {"home", Key::home, 450, 0, 1000, 300, 0},
      {"end", Key::end, 0, 0, 1000, 300, 700},
      // A view lower than two steps still moves a step a page.
      {"page of a low view", Key::pageDown, 0, 0, 1000, 60, lineStep},
      // Positions count from the content's origin.
      {"end from an origin", Key::end, -20, -20, 1000, 300, 680},
      {"home to the origin", Key::home, 100, -20, 1000, 300, -20},
      // Content that fits takes no keys.
      {"fits", Key::down, 0, 0, 300, 300, std::nullopt},
      {"within rounding", Key::end, 0, 0, 300.4, 300, std::nullopt},
      {"no view", Key::down, 0, 0, 300, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positionAfter(c.key, c.position, c.top, c.contentHeight, c.viewHeight), c.expected)
        << c.name;
  }
}

}  // namespace
