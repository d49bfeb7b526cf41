#include "keep_in_view.h"

#include <gtest/gtest.h>

namespace {

struct KeepCase {
  const char* what;
  keepInView::Axis view;
  double start;
  double length;
  double margin;
  double expected;
};

TEST(KeepInView, MovesTheViewAsLittleAsItCan) {
  // A view 300 long over content from -5 to 1005 (margins of 5).
  const keepInView::Axis strip{0, 300, -5, 705};
  const KeepCase cases[] = {
      {"whole with its margin: stays", strip, 40, 80, 5, 0},
      {"touching both edges with its margin: stays", {0, 300, -5, 705}, 5, 290, 5, 0},
      {"after the end: its margin's end at the view's end", strip, 380, 80, 5, 165},
      {"cut at the end by its margin only", strip, 220, 78, 5, 3},
      {"before the start: its margin's start at the view's start",
       {400, 300, -5, 705},
       200,
       80,
       5,
       195},
      {"cut at the start", {400, 300, -5, 705}, 390, 80, 5, 385},
      {"the first item: the start margin shows", {100, 300, -5, 705}, 0, 80, 5, -5},
      {"the last item: no further than the content's end", strip, 920, 80, 5, 705},
      {"longer than the view: from its start", {0, 300, -5, 705}, 500, 400, 0, 500},
      {"content shorter than the view: at its start", {0, 300, 0, -100}, 20, 40, 0, 0},
      {"half pixels: a whole pixel that shows it all", strip, 380.5, 80, 5, 166},
      {"half pixels before: a whole pixel that shows it all",
       {400, 300, -5, 705},
       200.5,
       80,
       5,
       195},
      {"a fraction in view moves nothing", strip, 220.004, 75, 5, 0},
      {"a view at a fraction stays while it shows the item", {12.5, 300, -5, 705}, 40, 80, 5, 12.5},
  };
  for (const KeepCase& c : cases)
    EXPECT_DOUBLE_EQ(keepInView::position(c.view, c.start, c.length, c.margin), c.expected)
        << c.what;
}

}  // namespace
