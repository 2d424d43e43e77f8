/*
 * Switches Qt Quick to its software renderer when a probe finds that OpenGL itself runs on the
 * CPU. The probe makes a throwaway context on an offscreen surface, asks for its renderer name and
 * lets GpuDevice judge it.
 */
#include "platform/web/SceneGraph.h"

#include "platform/gpu/GpuDevice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <mutex>
#include <string>

namespace kestrava {

namespace {

// The renderer name of the platform's default OpenGL, or nothing when it has none.
std::string openGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // The name is copied while the context is still current, as the driver owns the string.
    std::string renderer = name ? name : "";
    context.doneCurrent();
    return renderer;
}

} // namespace

void chooseSceneGraph()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
            return;
        if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
            return;
        const std::string renderer = openGlRenderer();
        // An empty name means that the probe failed, and the default is then left alone.
        if (!renderer.empty() && GpuDevice::isSoftwareRasterizer(renderer))
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    });
}

} // namespace kestrava
