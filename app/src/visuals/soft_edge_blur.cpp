#include "app/src/visuals/soft_edge_blur.h"

#include "app/src/visuals/vector_clones.h"

#include <algorithm>
#include <cmath>

SoftEdgeKernel SoftEdgeKernel::forSigma(double sigma) {
  SoftEdgeKernel kernel;
  // Each of the three passes carries a third of the variance.
  const double v = std::max(sigma, 0.0) * std::max(sigma, 0.0) / 3.0;
  // The widest plain box (variance r(r+1)/3) that does not exceed v ...
  int r = static_cast<int>(std::floor((std::sqrt(1.0 + 12.0 * v) - 1.0) / 2.0));
  while (r > 0 && r * (r + 1) > 3.0 * v) --r;
  while ((r + 1) * (r + 2) <= 3.0 * v) ++r;
  // ... and the weight on the next two taps that makes up the rest.
  const double rr = r;
  const double edge =
      (2.0 * rr + 1.0) * (v - rr * (rr + 1.0) / 3.0) / (2.0 * ((rr + 1.0) * (rr + 1.0) - v));
  SoftEdgeKernel::Pass pass;
  pass.radius = r;
  pass.edge = static_cast<float>(std::clamp(edge, 0.0, 1.0));
  pass.scale = static_cast<float>(1.0 / (2.0 * rr + 1.0 + 2.0 * pass.edge));
  kernel.passes.fill(pass);
  kernel.support = 3 * (r + 1);
  return kernel;
}

namespace {

// One pass of the extended box across lines: out[l] = scale·(Σ in[l−r … l+r]
// + edge·(in[l−r−1] + in[l+r+1])). `sum` keeps the running box sum;
// `zeros` stands for the rows beyond both ends. Length is the row length
// when known at compile time (the common strip and band sizes), else 0.
template <int Length>
VISUALS_INLINE void boxPass(const float* in, long inStride, float* out, long outStride,
                            float* __restrict sum, const float* zeros, int lines, int length,
                            const SoftEdgeKernel::Pass& pass) {
  const int n = Length > 0 ? Length : length;
  const int r = pass.radius;
  const float edge = pass.edge;
  const float scale = pass.scale;
  const auto row = [&](int l) { return l >= 0 && l < lines ? in + l * inStride : zeros; };
  for (int i = 0; i < n; ++i) sum[i] = 0.0f;
  for (int m = 0; m <= r && m < lines; ++m) {
    const float* src = in + m * inStride;
    for (int i = 0; i < n; ++i) sum[i] += src[i];
  }
  for (int l = 0; l < lines; ++l) {
    const float* below = row(l - r - 1);
    const float* above = row(l + r + 1);
    const float* leaving = row(l - r);
    float* __restrict dst = out + l * outStride;
    for (int i = 0; i < n; ++i) {
      dst[i] = scale * (sum[i] + edge * (below[i] + above[i]));
      sum[i] += above[i] - leaving[i];
    }
  }
}

VISUALS_INLINE void pass(const float* in, long inStride, float* out, long outStride, float* sum,
                         const float* zeros, int lines, int length, const SoftEdgeKernel::Pass& p) {
  switch (length) {
    case 16:
      boxPass<16>(in, inStride, out, outStride, sum, zeros, lines, length, p);
      break;
    case 32:
      boxPass<32>(in, inStride, out, outStride, sum, zeros, lines, length, p);
      break;
    default:
      boxPass<0>(in, inStride, out, outStride, sum, zeros, lines, length, p);
  }
}

}  // namespace

VISUALS_VECTOR_CLONES void blurAcrossLines(const float* source, long sourceStride, float* target,
                                           long targetStride, float* scratchA, float* scratchB,
                                           float* rowScratch, int lines, int length,
                                           const SoftEdgeKernel& kernel) {
  float* sum = rowScratch;
  float* zeros = rowScratch + length;
  std::fill(zeros, zeros + length, 0.0f);
  pass(source, sourceStride, scratchA, length, sum, zeros, lines, length, kernel.passes[0]);
  pass(scratchA, length, scratchB, length, sum, zeros, lines, length, kernel.passes[1]);
  pass(scratchB, length, target, targetStride, sum, zeros, lines, length, kernel.passes[2]);
}
