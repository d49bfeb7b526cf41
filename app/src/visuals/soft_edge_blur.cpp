#include "app/src/visuals/soft_edge_blur.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
// `zeros` stands for the rows beyond both ends.
void boxPass(const float* in, float* __restrict out, float* __restrict sum, const float* zeros,
             int lines, int n, const SoftEdgeKernel::Pass& pass) {
  const int r = pass.radius;
  const float edge = pass.edge;
  const float scale = pass.scale;
  const auto row = [&](int l) {
    return l >= 0 && l < lines ? in + static_cast<long>(l) * n : zeros;
  };
  std::fill(sum, sum + n, 0.0f);
  for (int m = 0; m <= r && m < lines; ++m) {
    const float* src = in + static_cast<long>(m) * n;
    for (int i = 0; i < n; ++i) sum[i] += src[i];
  }
  for (int l = 0; l < lines; ++l) {
    const float* below = row(l - r - 1);
    const float* above = row(l + r + 1);
    const float* leaving = row(l - r);
    float* dst = out + static_cast<long>(l) * n;
    for (int i = 0; i < n; ++i) {
      dst[i] = scale * (sum[i] + edge * (below[i] + above[i]));
      sum[i] += above[i] - leaving[i];
    }
  }
}

}  // namespace

const float* blurAcrossLines(float* data, float* scratch, float* rowScratch, int lines, int length,
                             const SoftEdgeKernel& kernel) {
  float* sum = rowScratch;
  float* zeros = rowScratch + length;
  std::fill(zeros, zeros + length, 0.0f);
  float* in = data;
  float* out = scratch;
  for (const SoftEdgeKernel::Pass& pass : kernel.passes) {
    boxPass(in, out, sum, zeros, lines, length, pass);
    std::swap(in, out);
  }
  return in;
}
