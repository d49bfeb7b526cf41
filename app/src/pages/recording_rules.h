#pragma once

#include <QtGlobal>

// The numbers of saving and recording: the length of a snapshot's recording,
// the recording sheet's slider and the clamp of a recording's length.
namespace recording {

inline constexpr double snapshotSeconds = 10.0;

// The sheet's slider runs from 5 to 600 s in 119 divisions: 5, 10, ..., 600.
inline constexpr double sheetMinSeconds = 5.0;
inline constexpr double sheetMaxSeconds = 600.0;
inline constexpr double sheetStepSeconds = 5.0;
inline constexpr int sheetDivisions = 119;
inline constexpr double sheetInitialSeconds = 10.0;

// A recording lasts 1 to 600 s whatever it is asked for.
inline constexpr double minSeconds = 1.0;
inline constexpr double maxSeconds = 600.0;

// The progress dialog gets this long to reach the screen before the render.
inline constexpr int progressDelayMs = 50;

// The slider's value v taken to its step: 5 × (v / 5 rounded, halves away from zero).
double snapSheetSeconds(double value);
// The length a recording renders; a value that is not a number gives the minimum.
double clampSeconds(double seconds);
// The nearest integer, halves away from zero (labels of the sheet).
qint64 nearestSeconds(double seconds);
// The integer part (the progress and share messages).
qint64 wholeSeconds(double seconds);

}  // namespace recording
