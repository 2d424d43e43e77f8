/*
 * Compiles a small compute shader on a headless GPU device and compares the pixels it writes with
 * values worked out on the CPU. A run takes a compiled kernel, a block of floats, uploaded
 * textures and an output image, and the results are read straight from that image. The device is
 * opened once and shared by the tests that need it, while each test compiles its own kernel. The
 * kernel swaps red and blue and takes one pixel from a second input, so mistakes in channel order,
 * row order or binding show up as wrong colours.
 */
#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/GpuError.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kestrava;

namespace {

// Copies input 0 with its red and blue swapped, scaled by block entry 0's x; writes the
// second input's pixel at block entry 0's yz into the top-left pixel.
const char* const copyKernel = R"(#version 430
layout(local_size_x = 8, local_size_y = 8) in;
layout(std430, binding = 0) readonly buffer Block { vec4 g[]; };
layout(binding = 0) uniform sampler2D source;
layout(binding = 1) uniform sampler2D other;
layout(rgba8, binding = 0) writeonly uniform image2D result;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(result);
    if (p.x >= size.x || p.y >= size.y) return;
    vec2 uv = (vec2(p) + 0.5) / vec2(size);
    vec4 c = textureLod(source, uv, 0.0);
    if (p == ivec2(0)) c = textureLod(other, (g[0].yz + 0.5) / vec2(textureSize(other, 0)), 0.0);
    imageStore(result, p, vec4(c.bgr * g[0].x, 1.0));
}
)";

// The device is static, so one context serves the whole suite; it is released after the last test.
class GpuDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { device = GpuDevice::open(); }
    static void TearDownTestSuite() { device.reset(); }
    static inline std::shared_ptr<GpuDevice> device;
};

// Red runs from 0 to 255 across and green from 0 to 255 down, so each place can be told from its
// neighbours. Both sides must be at least 2, or the division is by zero.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 40));
    return image;
}

} // namespace

TEST_F(GpuDeviceTest, OpensAHeadlessContext)
{
    EXPECT_FALSE(device->renderer().empty());
}

TEST(GpuRendererTest, TellsSoftwareRasterizersFromGpus)
{
    // One of the hardware names contains "LLVM" too, so that word alone must not mark a renderer
    // as software.
    const std::vector<std::pair<std::string, bool>> cases{{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true}, {"Software Rasterizer (swrast)", true}, {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}};
    for (const auto& [renderer, software] : cases)
        EXPECT_EQ(GpuDevice::isSoftwareRasterizer(renderer), software) << renderer;
}

TEST_F(GpuDeviceTest, RunsAKernelOverEveryPixelWithRowsTopToBottomInBgraOrder)
{
    const GpuKernel kernel = device->compile(copyKernel);
    // Odd sizes check the guard at the edge of the last group.
    const QImage source = gradient(13, 11);
    // Only the pixel in column 2, row 1 differs. Were the rows flipped, the kernel would fetch 10,
    // 20, 30 instead.
    QImage marker(3, 2, QImage::Format_ARGB32_Premultiplied);
    marker.fill(qRgb(10, 20, 30));
    marker.setPixel(2, 1, qRgb(200, 100, 50));
    const std::vector<GpuTexture> inputs{device->upload(source), device->upload(marker)};
    EXPECT_EQ(inputs[0].size(), QSize(13, 11));
    // The scale is 1, and the next two values, 2 and 1, are the marker pixel's column and row.
    const std::vector<float> block{1.0f, 2.0f, 1.0f, 0.0f};
    QImage out(13, 11, QImage::Format_ARGB32_Premultiplied);
    // Expected pixels are opaque, so any pixel the kernel misses stays transparent and fails the
    // comparison.
    out.fill(Qt::transparent);
    device->run(kernel, block, inputs, out);
    // The marker's 200, 100, 50 arrives with red and blue swapped. If input and output disagreed
    // on channel order, a second swap would cancel the kernel's.
    EXPECT_EQ(out.pixel(0, 0), qRgb(50, 100, 200));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            if (x == 0 && y == 0)
                continue;
            const QRgb in = source.pixel(x, y);
            ASSERT_EQ(out.pixel(x, y), qRgb(qBlue(in), qGreen(in), qRed(in))) << x << "," << y;
        }
}

TEST_F(GpuDeviceTest, PassesTheBlockAndAcceptsImagesWithPaddedRows)
{
    const GpuKernel kernel = device->compile(copyKernel);
    // A sub-image keeps its parent's row stride.
    const QImage parent = gradient(40, 9);
    // The view starts 4 pixels of 4 bytes into the parent and borrows its memory, so the parent
    // must outlive it. A row holds 120 bytes of picture but is 160 bytes long; an upload that took
    // the rows as packed would shear the picture.
    const QImage view(parent.constBits() + 4 * 4, 30, 9, parent.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    const std::vector<GpuTexture> inputs{device->upload(view), device->upload(view)};
    const std::vector<float> block{0.5f, 0.0f, 0.0f, 0.0f};
    QImage out(30, 9, QImage::Format_ARGB32_Premultiplied);
    device->run(kernel, block, inputs, out);
    // Column 7 of the view is column 11 of the parent. Its red is 71, which halves to 35.5, hence
    // the tolerance of 1.
    const QRgb in = parent.pixel(4 + 7, 5);
    const QRgb got = out.pixel(7, 5);
    EXPECT_NEAR(qRed(got), qBlue(in) * 0.5, 1.0);
    EXPECT_NEAR(qBlue(got), qRed(in) * 0.5, 1.0);
}

TEST_F(GpuDeviceTest, ReportsCompileErrorsWithTheCompilersText)
{
    try {
        device->compile("#version 430\nlayout(local_size_x = 8) in;\nvoid main() { undefinedThing(); }\n");
        FAIL() << "compiled";
    } catch (const GpuError& error) {
        EXPECT_EQ(error.kind(), GpuError::Kind::compile);
        // The undeclared name can only reach the message through the shader compiler's log.
        EXPECT_NE(std::string(error.what()).find("undefinedThing"), std::string::npos) << error.what();
    }
}

TEST_F(GpuDeviceTest, ServesSeveralThreadsAtOnce)
{
    const GpuKernel kernel = device->compile(copyKernel);
    const QImage source = gradient(16, 16);
    std::vector<std::thread> threads;
    // Each thread writes its own slot of a vector that is sized beforehand, so the results need no
    // lock. Device, kernel and source are shared; textures and output belong to the thread.
    std::vector<QRgb> results(6);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, i] {
            const std::vector<GpuTexture> inputs{device->upload(source), device->upload(source)};
            const std::vector<float> block{1.0f, 5.0f, 5.0f, 0.0f};
            QImage out(16, 16, QImage::Format_ARGB32_Premultiplied);
            device->run(kernel, block, inputs, out);
            results[i] = out.pixel(9, 3);
        });
    for (auto& thread : threads)
        thread.join();
    // Joining comes first, so every slot is complete. The source pixel is 153, 51, 40, and each
    // thread must have got 40, 51, 153.
    for (QRgb result : results)
        EXPECT_EQ(result, qRgb(qBlue(source.pixel(9, 3)), qGreen(source.pixel(9, 3)), qRed(source.pixel(9, 3))));
}

TEST_F(GpuDeviceTest, RefusesAnOutputThatIsNotPremultipliedArgb)
{
    const GpuKernel kernel = device->compile(copyKernel);
    QImage out(4, 4, QImage::Format_RGB888);
    // The output's format must be refused with an error, as RGB888 has 3 bytes a pixel where the
    // premultiplied format has 4.
    EXPECT_THROW(device->run(kernel, {}, {}, out), GpuError);
}
