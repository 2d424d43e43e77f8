/*
 * Opens the GPU device, compiles the camera kernel and keeps either the result or the failure in
 * an Outcome. shared() does this once, on first use, so a failure lasts as long as the process and
 * get() throws it again on each call.
 */
#include "render/FilmGPU.h"

#include "model/ExportError.h"
#include "platform/gpu/GpuError.h"
#include "render/FilmKernel.h"

namespace kestrava {

FilmGPU::FilmGPU(std::shared_ptr<GpuDevice> device, GpuKernel kernel)
    : m_device(std::move(device))
    , m_kernel(std::move(kernel))
{
}

FilmGPU::Outcome::Outcome(const std::function<std::shared_ptr<GpuDevice>()>& open)
{
    std::shared_ptr<GpuDevice> device;
    try {
        device = open();
    } catch (const GpuError&) {
        m_unavailable = true;
        m_error = std::make_exception_ptr(
            ExportError::cannotStart("Camera templates require OpenGL 4.3. Select Original to use a flat frame."));
        return;
    }
    try {
        // A compile or link failure keeps the driver's own text.
        m_software = device->isSoftwareRasterizer();
        GpuKernel kernel = device->compile(filmCameraSource);
        // The device is moved away here, so the rasterizer query and the compile have to come
        // first.
        m_gpu = std::shared_ptr<const FilmGPU>(new FilmGPU(std::move(device), std::move(kernel)));
    } catch (...) {
        m_error = std::current_exception();
    }
}

const FilmGPU& FilmGPU::Outcome::get() const
{
    if (m_error)
        std::rethrow_exception(m_error);
    return *m_gpu;
}

const FilmGPU* FilmGPU::Outcome::available() const
{
    // Null means no usable device or a software rasterizer; a kernel that failed to compile still
    // throws through get().
    if (m_unavailable)
        return nullptr;
    const FilmGPU& gpu = get();
    return m_software ? nullptr : &gpu;
}

const FilmGPU::Outcome& FilmGPU::shared()
{
    static const Outcome outcome([] { return GpuDevice::open(); });
    return outcome;
}

GpuTexture FilmGPU::upload(const QImage& image) const
{
    try {
        return m_device->upload(image);
    } catch (const GpuError&) {
        throw ExportError::encoder("Insufficient memory for the camera.");
    }
}

} // namespace kestrava
