#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <span>
#include <string>

namespace kestrava {

class GpuThread;
struct GpuSession;

// A texture living on the GPU device that made it: 8-bit BGRA pictures, rows top to bottom.
// Copies share the texture; it is released on the GPU thread when the last copy goes.
class GpuTexture {
public:
    GpuTexture() = default;

    QSize size() const { return m_size; }
    bool isNull() const { return !m_name; }

private:
    friend class GpuDevice;
    std::shared_ptr<const unsigned> m_name;
    QSize m_size;
};

// A compiled compute kernel.
class GpuKernel {
public:
    GpuKernel() = default;

private:
    friend class GpuDevice;
    std::shared_ptr<const unsigned> m_program;
};

// A headless OpenGL 4.3 compute device on EGL (surfaceless, else the first EGL device), owned
// by one thread of its own: every call hands its work to that thread and waits for it, so
// any thread may call. Throws GpuError.
//
// Kernels see their inputs as `sampler2D` bindings 0, 1, ... (bilinear, clamped to the edge,
// normalised coordinates), the block of four-float entries as the shader storage buffer at
// binding 0 (std430, the same layout as std140 for vec4 arrays) and the output as the rgba8
// image at binding 0. The dispatch covers the output with 8 × 8 groups, so kernels declare
// `local_size_x = 8, local_size_y = 8` and skip invocations outside the image.
class GpuDevice {
public:
    static std::shared_ptr<GpuDevice> open();
    ~GpuDevice();

    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // The driver's renderer name, for example "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string renderer() const { return m_renderer; }
    // Whether the renderer is a rasterizer on the CPU (llvmpipe, softpipe, swrast) rather than a GPU.
    bool isSoftwareRasterizer() const { return isSoftwareRasterizer(m_renderer); }
    static bool isSoftwareRasterizer(const std::string& renderer);

    GpuKernel compile(const std::string& source);
    // Copies a picture to a new texture (converted to premultiplied ARGB32 first when needed).
    GpuTexture upload(const QImage& image);
    // Runs the kernel once over an output of `into`'s size and reads the result back into it.
    // `into` must be a premultiplied ARGB32 image.
    void run(const GpuKernel& kernel, std::span<const float> block, std::span<const GpuTexture> inputs, QImage& into);

private:
    explicit GpuDevice(std::unique_ptr<GpuThread> thread);

    std::shared_ptr<GpuThread> m_thread;
    std::shared_ptr<std::unique_ptr<GpuSession>> m_session;
    std::string m_renderer;
};

} // namespace kestrava
