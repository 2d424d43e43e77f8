#pragma once

#include "platform/gpu/GpuDevice.h"

#include <QImage>

#include <exception>
#include <functional>
#include <memory>

namespace kestrava {

// The process's GPU objects for films: the device and the compiled camera kernel.
class FilmGPU {
public:
    // The outcome of making the GPU objects once: the instance, or the error it ended with.
    class Outcome {
    public:
        explicit Outcome(const std::function<std::shared_ptr<GpuDevice>()>& open);

        // The instance; rethrows the stored creation error on every call, without retrying.
        const FilmGPU& get() const;
        // The instance for drawing films, or none when no GPU device could be opened at all or the only one is
        // a software rasterizer, which draws slower than the CPU kernel on all cores (films then draw on the
        // CPU); rethrows any other stored error.
        const FilmGPU* available() const;

    private:
        std::shared_ptr<const FilmGPU> m_gpu;
        std::exception_ptr m_error;
        bool m_unavailable = false;
        bool m_software = false;
    };

    // Made on first use from the system's GPU.
    static const Outcome& shared();

    // Copies a picture into a new texture; fails with "Insufficient memory for the camera.".
    GpuTexture upload(const QImage& image) const;

    GpuDevice& device() const { return *m_device; }
    const GpuKernel& kernel() const { return m_kernel; }

private:
    FilmGPU(std::shared_ptr<GpuDevice> device, GpuKernel kernel);

    std::shared_ptr<GpuDevice> m_device;
    GpuKernel m_kernel;
};

} // namespace kestrava
