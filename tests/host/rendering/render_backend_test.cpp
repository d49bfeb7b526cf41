// The renderer strings that make the program draw with Qt Quick's software
// renderer, and the ones of real GPUs that keep OpenGL.
#include "host/render_backend.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* renderer;
  bool software;
};

TEST(RenderBackend, TellsRasterizersOnTheCpuFromGpus) {
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"GDI Generic", true},
      {"Apple Software Renderer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (LLVMPIPE (LLVM 15.0.6, 256 bits))", true},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderBackend::isSoftwareRasterizer(QString::fromLatin1(c.renderer)), c.software)
        << c.renderer;
}

}  // namespace
