#pragma once

#include <QString>

// How Qt Quick draws the window. Without a GPU driver, OpenGL is drawn by a
// software rasterizer (Mesa's llvmpipe) that redraws the whole window on
// every frame over several threads; Qt Quick's own software renderer then
// costs a fraction of it, because it repaints only what changed.
namespace RenderBackend {

// Whether an OpenGL renderer string names a rasterizer that runs on the CPU.
bool isSoftwareRasterizer(const QString& renderer);

// The OpenGL renderer string of this display, or an empty text when no
// OpenGL context can be made. Needs the application object.
QString openGlRenderer();

// The same, asked by a child process, so that the OpenGL driver (some 50 MB
// resident for llvmpipe) is not loaded into this one when it is not used.
// Call it before the application object exists, while the process has one
// thread.
QString openGlRendererOfChild(int argc, char* argv[]);

// Chooses the software renderer when OpenGL would run on the CPU (as
// `renderer` names it); call it before the first window is made. An explicit
// QT_QUICK_BACKEND is left as it is. Returns whether the software renderer
// was chosen.
bool choose(const QString& renderer);

}  // namespace RenderBackend
