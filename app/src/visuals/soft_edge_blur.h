#pragma once

#include <array>

// The soft edge of a shape: a Gaussian blur of its coverage, approximated by
// three passes of an extended box filter per axis. Each pass is a box of
// integer radius with a fractional weight on the two taps just beyond it, so
// the variances of the three passes add up to σ² exactly and the blur grows
// smoothly with σ. A pass leaves everything further than radius + 1 pixels
// from the coverage at exactly zero, which lets the canvas skip empty tiles.
struct SoftEdgeKernel {
  // One extended box filter.
  struct Pass {
    int radius = 0;
    float edge = 0.0f;   // weight of the taps at radius + 1
    float scale = 1.0f;  // 1 / (2·radius + 1 + 2·edge)
  };

  std::array<Pass, 3> passes;
  int support = 0;  // the sum of (radius + 1): how far the blur reaches

  static SoftEdgeKernel forSigma(double sigma);
};

// Blurs `lines` rows of `length` floats along the line index: each element
// with the same element of the rows around it; rows beyond both ends count
// as zero. Row l of the source starts at source + l·sourceStride, of the
// target at target + l·targetStride. The two scratch buffers hold
// lines·length floats each, `rowScratch` 2·length. Source and target may be
// the same rows.
void blurAcrossLines(const float* source, long sourceStride, float* target, long targetStride,
                     float* scratchA, float* scratchB, float* rowScratch, int lines, int length,
                     const SoftEdgeKernel& kernel);
