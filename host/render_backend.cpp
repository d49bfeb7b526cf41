/*
 * Finds the OpenGL renderer string, either in this process or in a forked child that sends it back
 * through a pipe. When that string names a CPU rasterizer, Qt Quick is switched to its software
 * renderer. An explicit QT_QUICK_BACKEND makes both the child probe and the choice stand aside.
 */
#include "host/render_backend.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace RenderBackend {

bool isSoftwareRasterizer(const QString& renderer) {
  // Mesa's llvmpipe, softpipe and swrast (the classic "Software Rasterizer"),
  // Windows' "GDI Generic" and Apple's software renderer.
  static constexpr std::array<const char*, 6> names = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic", "software renderer"};
  // Lowering first makes the match case-insensitive, and contains() finds a name anywhere inside a
  // longer renderer string.
  const QString lower = renderer.toLower();
  for (const char* name : names)
    if (lower.contains(QLatin1String(name))) return true;
  return false;
}

QString openGlRenderer() {
  QOpenGLContext context;
  if (!context.create()) return {};
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  // A failed surface or makeCurrent yields empty text, which choose then treats as no software
  // rasterizer.
  if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
  const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  const QString renderer = text != nullptr ? QString::fromLatin1(text) : QString();
  context.doneCurrent();
  return renderer;
}

QString openGlRendererOfChild(int argc, char* argv[]) {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return {};
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return {};
  }
  // The child makes its own application object for the probe, writes the UTF-8 bytes and leaves
  // with _exit, which skips the atexit handlers and static destructors copied from the parent.
  if (child == 0) {
    close(pipeEnds[0]);
    QByteArray answer;
    {
      QGuiApplication app(argc, argv);
      answer = openGlRenderer().toUtf8();
    }
    const char* data = answer.constData();
    // A partial write advances the pointer; a failed one stops, leaving the parent a shorter
    // answer.
    for (qsizetype left = answer.size(); left > 0;) {
      const ssize_t written = write(pipeEnds[1], data, static_cast<size_t>(left));
      if (written <= 0) break;
      data += written;
      left -= written;
    }
    _exit(0);
  }
  // The parent closes its write end, so that read returns 0 once the child's end closes;
  // interrupted reads are retried.
  close(pipeEnds[1]);
  QByteArray answer;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    answer.append(buffer, got);
  }
  close(pipeEnds[0]);
  // Reaps the child, retrying on EINTR, so that no zombie is left.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return QString::fromUtf8(answer);
}

bool choose(const QString& renderer) {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return false;
  if (!isSoftwareRasterizer(renderer)) return false;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  return true;
}

}  // namespace RenderBackend
