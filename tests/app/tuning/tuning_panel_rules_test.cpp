/*
 * Tests the tuning panel's parameter table, its slider mapping and value text, and the TuningModel
 * that shows them over a SoundService. The table tests pin each row against a hand-written
 * expectation and against the engine's own control list, so the two cannot drift apart. Positions
 * run from 0 to 1, and values are clamped at both ends. The model tests watch dataChanged to see
 * which rows repaint after a slider move, a change made on the service itself, and a snapshot.
 */
#include "tuning_panel_rules.h"
#include "tuning_model.h"

#include "app/l10n/generated/app_localizations.h"
#include "app/src/services/sound_service.h"
#include "tonalith/globals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tuningPanel::paramDef;

// One expected row. positionAtDefault is where the thumb sits at the default value: linear pitch
// gives (1 − 0.25)/3.75 = 0.2, and logarithmic rhythm gives log(1/0.25)/log(4/0.25) = 0.5.
struct RowCase {
  const char* key;
  double min, max;
  bool logScale;
  double defaultValue, positionAtDefault;
  const char* shownAtDefault;
  const char* labelEn;
};

// The panel's table, row by row.
const RowCase kRows[] = {
    {"master_pitch", 0.25, 4.0, false, 1.0, 0.2, "1.00x", "Pitch"},
    {"master_rhythm", 0.25, 4.0, true, 1.0, 0.5, "1.00x", "Rhythm"},
    {"master_mod_depth", 0.0, 5.0, false, 1.0, 0.2, "1.00x", "Mod Depth"},
    {"master_filter_cutoff", 50.0, 20000.0, true, 1000.0, 0.5, "1.0 kHz", "Filter Cutoff"},
    {"master_feedback", 0.0, 0.9, false, 0.0, 0.0, "0%", "Feedback"},
    {"master_drive", 1.0, 20.0, false, 1.0, 0.0, "1.00x", "Drive"},
    {"master_volume", 0.0, 1.0, false, 0.8, 0.8, "80%", "Volume"},
};

// kRows is indexed in step with paramDefs(), so a reordered table fails here as well as a changed
// row.
TEST(TuningPanelRows, TableInScreenOrder) {
  const auto& defs = tuningPanel::paramDefs();
  ASSERT_EQ(defs.size(), std::size(kRows));
  const auto english = lookupAppLocalizations(QStringLiteral("en"));
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const RowCase& row = kRows[i];
    const GlobalParamDef& def = defs[static_cast<qsizetype>(i)];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(def.key, QString::fromLatin1(row.key));
    EXPECT_EQ(def.min, row.min);
    EXPECT_EQ(def.max, row.max);
    EXPECT_EQ(def.logScale, row.logScale);
    // Logarithmic rows reach their position through floating-point logs, so the position is
    // compared within 1e-12 rather than exactly.
    EXPECT_NEAR(def.toSlider(row.defaultValue), row.positionAtDefault, 1e-12);
    EXPECT_EQ(def.formatter(row.defaultValue), QString::fromUtf8(row.shownAtDefault));
    EXPECT_EQ(tuningPanel::_paramLabel(*english, def.key), QString::fromUtf8(row.labelEn));
    // The ends of the slider are exactly the ends of the range.
    EXPECT_EQ(def.fromSlider(0.0), row.min);
    EXPECT_EQ(def.fromSlider(1.0), row.max);
  }
}

// The panel's rows are the engine's controls: the same names in the
// engine's sending order, each slider spanning the engine's clamp (the
// cutoff's up to 20 kHz, within its clamp at every rate from 44.1 kHz on).
// A renamed or added control fails here instead of leaving a dead slider.
TEST(TuningPanelRows, AreTheEnginesControls) {
  const auto& defs = tuningPanel::paramDefs();
  // The loop walks the sending order but compares against the engine's full table size, so both
  // must hold all seven controls.
  ASSERT_EQ(static_cast<std::size_t>(defs.size()), tonalith::kGlobalParams.size());
  for (std::size_t i = 0; i < tonalith::kGlobalSendingOrder.size(); ++i) {
    const GlobalParamDef& def = defs[static_cast<qsizetype>(i)];
    const tonalith::GlobalParamInfo& info = tonalith::global_info(tonalith::kGlobalSendingOrder[i]);
    SCOPED_TRACE(info.name);
    EXPECT_EQ(def.id, info.id);
    EXPECT_EQ(def.key.toStdString(), info.name);
    EXPECT_EQ(tonalith::global_id(def.key.toStdString()), info.id);
    // The engine keeps its bounds as float, so the panel's double is narrowed before the exact
    // comparison.
    EXPECT_EQ(static_cast<float>(def.min), info.low);
    // For a maximum that scales with the sample rate, the slider's top must not exceed the
    // engine's bound at 44.1 kHz.
    if (info.high_is_share_of_rate) {
      EXPECT_LE(def.max, static_cast<double>(info.upper_bound(44100.0f)));
    } else {
      EXPECT_EQ(static_cast<float>(def.max), info.high);
    }
    // The engine's default must lie inside the slider's span, so the thumb can rest on it.
    EXPECT_GE(info.default_value, def.min);
    EXPECT_LE(info.default_value, def.max);
  }
}

TEST(TuningPanelRows, MiddleOfTheSlider) {
  // The linear midpoint is 0.25 + 0.5·3.75 = 2.125. The logarithmic midpoints are geometric means:
  // √(0.25·4) = 1 and √(50·20000) = 1000.
  EXPECT_DOUBLE_EQ(paramDef("master_pitch")->fromSlider(0.5), 2.125);
  EXPECT_DOUBLE_EQ(paramDef("master_rhythm")->fromSlider(0.5), 1.0);
  EXPECT_DOUBLE_EQ(paramDef("master_filter_cutoff")->fromSlider(0.5), 1000.0);
}

TEST(TuningPanelRows, PositionsAndValuesAreLimitedToTheirRanges) {
  const GlobalParamDef& volume = *paramDef("master_volume");
  EXPECT_EQ(volume.toSlider(1.5), 1.0);
  EXPECT_EQ(volume.toSlider(-0.5), 0.0);
  EXPECT_EQ(volume.fromSlider(1.7), 1.0);
  EXPECT_EQ(volume.fromSlider(-3.0), 0.0);
  const GlobalParamDef& cutoff = *paramDef("master_filter_cutoff");
  // Values beyond either end of the cutoff's span, 1e9 above it and 10 below 50, pin the position
  // to 1 or to 0.
  EXPECT_EQ(cutoff.toSlider(1e9), 1.0);
  EXPECT_EQ(cutoff.toSlider(10.0), 0.0);
  // No logarithm of zero or of a negative value: the left end.
  EXPECT_EQ(cutoff.toSlider(0.0), 0.0);
  EXPECT_EQ(cutoff.toSlider(-5.0), 0.0);
  // A NaN position falls back to the row's minimum rather than propagating.
  EXPECT_EQ(cutoff.fromSlider(std::numeric_limits<double>::quiet_NaN()), 50.0);
}

// Covers both ends and interior points, for linear and logarithmic rows alike.
TEST(TuningPanelRows, RoundTripThroughTheSlider) {
  for (const GlobalParamDef& def : tuningPanel::paramDefs()) {
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.99, 1.0}) {
      EXPECT_NEAR(def.toSlider(def.fromSlider(t)), t, 1e-12) << def.key.toStdString();
    }
  }
}

// Pairs a formatter with an input and the exact text it must produce.
struct FormatCase {
  QString (*format)(double);
  double value;
  const char* shown;
};

TEST(TuningPanelFormat, Values) {
  using namespace tuningPanel;
  // _fmtX shows two decimals and never a minus sign on a value that rounds to zero. _fmtPct shows
  // whole percent. _fmtHz picks Hz or kHz from the unrounded value, so 999.6 reads "1000 Hz" while
  // 19999 reads "20.0 kHz".
  const FormatCase cases[] = {
      {_fmtX, 1.0, "1.00x"},
      {_fmtX, 0.25, "0.25x"},
      {_fmtX, 1.125, "1.13x"},
      {_fmtX, 4.0, "4.00x"},
      {_fmtX, 2.675, "2.67x"},  // 2.675 is just below 2.675 as a
                                // double
      {_fmtX, 0.995, "0.99x"},
      {_fmtX, 9.999, "10.00x"},
      {_fmtX, 20.0, "20.00x"},
      {_fmtX, -1.125, "-1.13x"},
      {_fmtX, -0.001, "0.00x"},
      {_fmtPct, 0.9, "90%"},
      {_fmtPct, 0.8, "80%"},
      {_fmtPct, 0.005, "1%"},
      {_fmtPct, 0.0, "0%"},
      {_fmtPct, 1.5, "150%"},
      {_fmtPct, 0.004, "0%"},
      {_fmtPct, 1.0, "100%"},
      {_fmtHz, 1000.0, "1.0 kHz"},
      {_fmtHz, 20000.0, "20.0 kHz"},
      {_fmtHz, 50.0, "50 Hz"},
      {_fmtHz, 999.6, "1000 Hz"},
      {_fmtHz, 1049.9, "1.0 kHz"},
      {_fmtHz, 1050.0, "1.1 kHz"},
      {_fmtHz, 999.4, "999 Hz"},
      {_fmtHz, 50.5, "51 Hz"},
      {_fmtHz, 19999.0, "20.0 kHz"},
  };
  // Streams the input value so a failing case names itself.
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.format(c.value), QString::fromLatin1(c.shown)) << c.value;
  }
}

// A known key gets its German label. An unknown key falls back to the key text, and paramDef has
// no row for it.
TEST(TuningPanelFormat, UnknownKeyIsShownAsItself) {
  const auto german = lookupAppLocalizations(QStringLiteral("de"));
  EXPECT_EQ(tuningPanel::_paramLabel(*german, QStringLiteral("master_pitch")), "Tonhöhe");
  EXPECT_EQ(tuningPanel::_paramLabel(*german, QStringLiteral("master_other")), "master_other");
  EXPECT_EQ(paramDef("master_other"), nullptr);
}

// A key missing from the values reads as its row's minimum (drive's 1.0). A stored value comes
// back unclamped (1.5 above volume's 1.0). A key outside the table reads 0.0.
TEST(TuningPanelRows, AMissingValueShowsTheMinimum) {
  const GlobalValues values = {{"master_volume", 1.5}};
  EXPECT_EQ(tuningPanel::valueOf(values, "master_drive"), 1.0);
  EXPECT_EQ(tuningPanel::valueOf(values, "master_volume"), 1.5);
  EXPECT_EQ(tuningPanel::valueOf(values, "master_other"), 0.0);
}

// The model over a sound service without the engine, which stores the
// values and sends nothing.
class TuningModelTest : public ::testing::Test {
 protected:
  SoundService sound{QStringList{QStringLiteral("/nonexistent/libtonalith.so")}};
  // Declared after sound, so the service exists before the model takes its globals.
  TuningModel model{sound.globals()};

  QVariant at(int row, TuningModel::Role role) const { return model.data(model.index(row), role); }
  // Finds a row by its key, or returns −1 if no row has it.
  int rowOf(const char* key) const {
    for (int row = 0; row < model.rowCount(); ++row)
      if (at(row, TuningModel::KeyRole).toString() == QLatin1String(key)) return row;
    return -1;
  }
};

// LabelKeyRole yields a localization key, not translated text. Row 7 is one past the last row and
// gives an invalid QVariant.
TEST_F(TuningModelTest, RowsShowTheServicesValues) {
  ASSERT_EQ(model.rowCount(), 7);
  const int cutoff = rowOf("master_filter_cutoff");
  EXPECT_EQ(cutoff, 3);
  EXPECT_EQ(at(cutoff, TuningModel::LabelKeyRole).toString(), "paramFilterCutoff");
  EXPECT_EQ(at(cutoff, TuningModel::ValueRole).toDouble(), 1000.0);
  EXPECT_NEAR(at(cutoff, TuningModel::PositionRole).toDouble(), 0.5, 1e-12);
  EXPECT_EQ(at(cutoff, TuningModel::ValueTextRole).toString(), "1.0 kHz");
  EXPECT_FALSE(at(7, TuningModel::ValueRole).isValid());
}

// Position 1.0 on pitch stores 4.0, the row's maximum, in the service. Exactly one dataChanged
// follows, with both corners on the pitch row.
TEST_F(TuningModelTest, ASliderMoveSendsAndSignalsItsRowAlone) {
  QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
  const int pitch = rowOf("master_pitch");
  model.setPosition(pitch, 1.0);
  EXPECT_EQ(sound.globalValue(tonalith::GlobalId::Pitch), 4.0);
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows[0][0].value<QModelIndex>().row(), pitch);
  EXPECT_EQ(rows[0][1].value<QModelIndex>().row(), pitch);
  EXPECT_EQ(at(pitch, TuningModel::ValueTextRole).toString(), "4.00x");
  // A change made elsewhere (a test hook, a snapshot) shows the same way.
  sound.setGlobalParam(QStringLiteral("master_drive"), 3.0);
  ASSERT_EQ(rows.count(), 2);
  EXPECT_EQ(rows[1][0].value<QModelIndex>().row(), rowOf("master_drive"));
  // Names outside the table change no row; rows outside the table send nothing.
  sound.setGlobalParam(QStringLiteral("extra"), 1.0);
  // Rows 7 and −1 lie outside the table: no value is sent and no signal is emitted, so the count
  // stays at 2.
  model.setPosition(7, 0.5);
  model.setPosition(-1, 0.5);
  EXPECT_EQ(rows.count(), 2);
}

TEST_F(TuningModelTest, ASnapshotsValueBeyondTheRangeShowsItselfWithTheThumbAtTheEnd) {
  QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
  sound.applyGlobalParams({{"master_volume", 1.5}});
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows[0][0].value<QModelIndex>().row(), 0);
  EXPECT_EQ(rows[0][1].value<QModelIndex>().row(), 6);
  const int volume = rowOf("master_volume");
  EXPECT_EQ(at(volume, TuningModel::PositionRole).toDouble(), 1.0);
  EXPECT_EQ(at(volume, TuningModel::ValueTextRole).toString(), "150%");
  // reset restores the service's default parameters, so volume reads 80% again.
  model.reset();
  EXPECT_EQ(at(volume, TuningModel::ValueTextRole).toString(), "80%");
  EXPECT_EQ(sound.globalParams(), SoundService::defaultParams());
}

}  // namespace
