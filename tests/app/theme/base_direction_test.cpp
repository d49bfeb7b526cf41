/*
 * Checks withBaseDirection against a table. For a right-to-left language, a text that does not
 * begin with a right-to-left letter, counting digits and symbols as neutral, gets a U+200F mark in
 * front. For a left-to-right language, only a text that begins right to left gets a U+200E mark.
 * An empty text stays empty.
 */
#include "base_direction.h"

#include <gtest/gtest.h>

namespace {

struct DirectionCase {
  const char16_t* text;
  bool rightToLeft;
  const char16_t* shown;
};

TEST(BaseDirection, TextsTakeTheDirectionOfTheirLanguage) {
  const DirectionCase cases[] = {
      // Arabic: neutral or Latin first gets a right-to-left mark.
      {u"© 2026 Murmel Studio. جميع الحقوق محفوظة.", true,
       u"\u200F© 2026 Murmel Studio. جميع الحقوق محفوظة."},
      {u"Murmel — غسق", true, u"\u200FMurmel — غسق"},
      {u"2026", true, u"\u200F2026"},
      {u"إلغاء", true, u"إلغاء"},
      {u"42 ث", true, u"42 ث"},
      // Left-to-right languages: only a text that starts right to left.
      {u"Saved snapshot \"غسق\"", false, u"Saved snapshot \"غسق\""},
      {u"© 2026 Murmel Studio. All rights reserved.", false,
       u"© 2026 Murmel Studio. All rights reserved."},
      {u"غسق", false, u"\u200Eغسق"},
      {u"", true, u""},
  };
  for (const DirectionCase& c : cases) {
    EXPECT_EQ(withBaseDirection(QString::fromUtf16(c.text), c.rightToLeft),
              QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.text).toStdString();
  }
}

}  // namespace
