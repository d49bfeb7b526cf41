/*
 * Checks keepInView::position against tables of cases, each run through one loop that names any
 * failing case. The first table covers a single span, with edges, content limits and fractional
 * pixels. The second covers an item together with its focused control. In each Axis the second
 * value is the view's length and the last two bound its position.
 */
#include "keep_in_view.h"

#include <gtest/gtest.h>

namespace {

using keepInView::Axis;
using keepInView::Span;

// The span is a start and a length; expected is the view position that position() should return.
struct SpanCase {
  const char* what;
  Axis view;
  Span span;
  double expected;
};

TEST(KeepInView, MovesTheViewAsLittleAsItCan) {
  // A view 300 long over content from -5 to 1005 (margins of 5).
  const Axis strip{0, 300, -5, 705};
  // The same view scrolled to 400, for spans that lie before its start or are cut by it.
  const Axis further{400, 300, -5, 705};
  // Worked: the span {375, 90} ends at 465, so the view moves to 465 − 300 = 165. The span {375.5,
  // 90} gives 165.5, which is rounded up to 166. The span {215.004, 85} passes the end by only
  // 0.004 and moves nothing.
  const SpanCase cases[] = {
      {"whole: stays", strip, {35, 90}, 0},
      {"touching both edges: stays", strip, {0, 300}, 0},
      {"after the end: its end at the view's end", strip, {375, 90}, 165},
      {"cut at the end", strip, {215, 88}, 3},
      {"before the start: its start at the view's start", further, {195, 90}, 195},
      {"cut at the start", further, {385, 90}, 385},
      {"the first: no further than the content's start", {100, 300, -5, 705}, {-5, 90}, -5},
      {"the last: no further than the content's end", strip, {915, 90}, 705},
      {"longer than the view: from its start", strip, {500, 400}, 500},
      {"content shorter than the view: at its start", {0, 300, 0, -100}, {20, 40}, 0},
      {"half pixels after: a whole pixel that shows it all", strip, {375.5, 90}, 166},
      {"half pixels before: a whole pixel that shows it all", further, {195.5, 90}, 195},
      {"a fraction past the end moves nothing", strip, {215.004, 85}, 0},
      {"a view at a fraction stays while it shows the span", {12.5, 300, -5, 705}, {35, 90}, 12.5},
  };
  // Streaming c.what into the expectation names the failing row in the output.
  for (const SpanCase& c : cases)
    EXPECT_DOUBLE_EQ(keepInView::position(c.view, c.span), c.expected) << c.what;
}

// The view, the whole item and the control inside it that has focus.
struct ItemCase {
  const char* what;
  Axis view;
  Span item;
  Span control;
  double expected;
};

TEST(KeepInView, ShowsTheFocusedControlOfAnItemLongerThanTheView) {
  // A list 110 long over rows down to 2000.
  const Axis list{0, 110, 0, 1890};
  // Worked: the row {150, 56} ends at 206, so the view moves to 206 − 110 = 96. The control {400,
  // 50} ends at 450, giving 450 − 110 = 340.
  const ItemCase cases[] = {
      {"a row that fits: the row whole", list, {150, 56}, {153, 50}, 96},
      {"a tall row whose control shows from its start: its start",
       list,
       {300, 130},
       {340, 50},
       300},
      {"a tall row whose control lies past the view: the control's end at the view's end",
       list,
       {300, 170},
       {400, 50},
       340},
      {"a tall row above the view: its start, the control in view",
       {600, 110, 0, 1890},
       {300, 200},
       {310, 50},
       300},
      {"a tall row in view around its control: stays where the row starts",
       {300, 110, 0, 1890},
       {300, 200},
       {380, 30},
       300},
  };
  for (const ItemCase& c : cases)
    EXPECT_DOUBLE_EQ(keepInView::position(c.view, c.item, c.control), c.expected) << c.what;
}

}  // namespace
