#pragma once

#include <array>

// The soft edge of a shape: a Gaussian blur of its coverage, approximated by
// three passes of an extended box filter per axis. Each pass is a box of
// integer radius with a fractional weight on the two taps just beyond it, so
// the variances of the three passes add up to σ² exactly and the blur grows
// smoothly with σ. A pass leaves everything further than radius + 1 pixels
// from the coverage at exactly zero, which lets the canvas skip empty tiles.
struct SoftEdgeKernel {
  struct Pass {
    int radius = 0;
    float edge = 0.0f;   // weight of the taps at radius + 1
    float scale = 1.0f;  // 1 / (2·radius + 1 + 2·edge)
  };

  std::array<Pass, 3> passes;
  int support = 0;  // the sum of (radius + 1): how far the blur reaches

  static SoftEdgeKernel forSigma(double sigma);
};

// Blurs `lines` rows of `length` floats each, laid out one after the other,
// along the line index (each element with the same element of the rows
// around it; rows beyond both ends count as zero). Both `data` and `scratch`
// hold lines·length floats and are overwritten; the result is in the one
// returned. `rowScratch` holds at least 2·length floats.
const float* blurAcrossLines(float* data, float* scratch, float* rowScratch, int lines, int length,
                             const SoftEdgeKernel& kernel);
