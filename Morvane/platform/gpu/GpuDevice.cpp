#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/GpuError.h"
#include "platform/gpu/GpuThread.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace kestrava {

namespace {

struct DisplayCloser {
    void operator()(void* display) const { eglTerminate(display); }
};
using DisplayHandle = std::unique_ptr<void, DisplayCloser>;

struct ContextCloser {
    EGLDisplay display;
    void operator()(void* context) const
    {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
};
using ContextHandle = std::unique_ptr<void, ContextCloser>;

bool hasExtension(const char* list, std::string_view name)
{
    const std::string_view all = list ? list : "";
    for (std::size_t at = all.find(name); at != std::string_view::npos; at = all.find(name, at + 1)) {
        const bool starts = at == 0 || all[at - 1] == ' ';
        const bool ends = at + name.size() == all.size() || all[at + name.size()] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

[[noreturn]] void unavailable(const std::string& why)
{
    throw GpuError(GpuError::Kind::unavailable, why);
}

EGLDisplay initialised(EGLDisplay display)
{
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    return eglInitialize(display, &major, &minor) ? display : EGL_NO_DISPLAY;
}

// The surfaceless platform first (Mesa), then the first EGL device (other drivers).
DisplayHandle openDisplay()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display
            = initialised(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
        if (display != EGL_NO_DISPLAY)
            return DisplayHandle(display);
    }
    if (hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        const auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        if (queryDevices && queryDevices(8, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay display = initialised(eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
                if (display != EGL_NO_DISPLAY)
                    return DisplayHandle(display);
            }
        }
    }
    unavailable("No EGL display without a window system could be opened.");
}

// The first pending GL error, clearing all of them.
GLenum checkError()
{
    GLenum first = GL_NO_ERROR;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        if (first == GL_NO_ERROR)
            first = error;
    return first;
}

} // namespace

// The GL state of the device thread; made and destroyed on that thread.
struct GpuSession {
    DisplayHandle display;
    ContextHandle context{nullptr, ContextCloser{EGL_NO_DISPLAY}};
    GLuint sampler = 0;
    GLuint block = 0;

    ~GpuSession()
    {
        if (context) {
            glDeleteBuffers(1, &block);
            glDeleteSamplers(1, &sampler);
        }
    }
};

namespace {

std::unique_ptr<GpuSession> startSession()
{
    auto session = std::make_unique<GpuSession>();
    session->display = openDisplay();
    EGLDisplay display = session->display.get();
    if (!eglBindAPI(EGL_OPENGL_API))
        unavailable("EGL offers no desktop OpenGL.");
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
        unavailable("EGL cannot make a context current without a surface.");
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!hasExtension(extensions, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1)
            unavailable("EGL has no OpenGL configuration.");
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        unavailable("No OpenGL 4.3 context could be made.");
    session->context = ContextHandle(context, ContextCloser{display});
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        unavailable("The OpenGL context could not be made current.");

    glGenSamplers(1, &session->sampler);
    glSamplerParameteri(session->sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(session->sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(session->sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(session->sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenBuffers(1, &session->block);
    if (checkError() != GL_NO_ERROR)
        unavailable("The OpenGL context cannot run compute kernels.");
    return session;
}

std::string infoLog(GLuint object, bool program)
{
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::max(length, 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

} // namespace

std::shared_ptr<GpuDevice> GpuDevice::open()
{
    auto session = std::make_shared<std::unique_ptr<GpuSession>>();
    auto thread = std::make_unique<GpuThread>([session] { session->reset(); });
    std::string renderer = thread->call([session] {
        *session = startSession();
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return std::string(name ? name : "");
    });
    auto device = std::shared_ptr<GpuDevice>(new GpuDevice(std::move(thread)));
    device->m_renderer = std::move(renderer);
    device->m_session = session;
    return device;
}

GpuDevice::GpuDevice(std::unique_ptr<GpuThread> thread)
    : m_thread(std::move(thread))
{
}

GpuDevice::~GpuDevice() = default;

GpuKernel GpuDevice::compile(const std::string& source)
{
    const GLuint program = m_thread->call([&source] {
        const GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            const std::string log = infoLog(shader, false);
            glDeleteShader(shader);
            throw GpuError(GpuError::Kind::compile, log);
        }
        const GLuint linked = glCreateProgram();
        glAttachShader(linked, shader);
        glLinkProgram(linked);
        glDeleteShader(shader);
        GLint ok = GL_FALSE;
        glGetProgramiv(linked, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            const std::string log = infoLog(linked, true);
            glDeleteProgram(linked);
            throw GpuError(GpuError::Kind::compile, log);
        }
        return linked;
    });
    GpuKernel kernel;
    std::weak_ptr<GpuThread> owner = m_thread;
    kernel.m_program = std::shared_ptr<const unsigned>(new unsigned(program), [owner](const unsigned* name) {
        if (auto thread = owner.lock())
            thread->post([id = *name] { glDeleteProgram(id); });
        delete name;
    });
    return kernel;
}

GpuTexture GpuDevice::upload(const QImage& image)
{
    // An opaque picture's bytes are already premultiplied.
    const QImage picture
        = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        throw GpuError(GpuError::Kind::memory, "The picture is empty.");
    const GLuint name = m_thread->call([&picture] {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, picture.width(), picture.height());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, int(picture.bytesPerLine() / 4));
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, 0, picture.width(), picture.height(), GL_BGRA, GL_UNSIGNED_BYTE, picture.constBits());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (checkError() != GL_NO_ERROR) {
            glDeleteTextures(1, &texture);
            throw GpuError(GpuError::Kind::memory, "The texture could not be made.");
        }
        return texture;
    });
    GpuTexture texture;
    std::weak_ptr<GpuThread> owner = m_thread;
    texture.m_name = std::shared_ptr<const unsigned>(new unsigned(name), [owner](const unsigned* id) {
        if (auto thread = owner.lock())
            thread->post([texture = *id] { glDeleteTextures(1, &texture); });
        delete id;
    });
    texture.m_size = picture.size();
    return texture;
}

void GpuDevice::run(
    const GpuKernel& kernel, std::span<const float> block, std::span<const GpuTexture> inputs, QImage& into)
{
    if (into.format() != QImage::Format_ARGB32_Premultiplied || into.width() < 1 || into.height() < 1)
        throw GpuError(GpuError::Kind::memory, "The output picture is not a premultiplied ARGB32 image.");
    if (!kernel.m_program)
        throw GpuError(GpuError::Kind::failed, "No kernel was given.");
    for (const GpuTexture& input : inputs)
        if (input.isNull())
            throw GpuError(GpuError::Kind::failed, "An input texture is missing.");
    auto session = m_session;
    m_thread->call([&, session] {
        GpuSession& gl = **session;
        GLuint output = 0;
        glGenTextures(1, &output);
        glBindTexture(GL_TEXTURE_2D, output);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, into.width(), into.height());
        glBindTexture(GL_TEXTURE_2D, 0);
        if (checkError() != GL_NO_ERROR) {
            glDeleteTextures(1, &output);
            throw GpuError(GpuError::Kind::memory, "The output texture could not be made.");
        }
        glUseProgram(*kernel.m_program);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, gl.block);
        glBufferData(GL_SHADER_STORAGE_BUFFER, GLsizeiptr(std::max<std::size_t>(block.size_bytes(), 16)),
            block.empty() ? nullptr : block.data(), GL_STREAM_DRAW);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, gl.block);
        for (std::size_t unit = 0; unit < inputs.size(); ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, *inputs[unit].m_name);
            glBindSampler(GLuint(unit), gl.sampler);
        }
        glBindImageTexture(0, output, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
        glDispatchCompute(GLuint((into.width() + 7) / 8), GLuint((into.height() + 7) / 8), 1);
        glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT | GL_PIXEL_BUFFER_BARRIER_BIT);
        glBindTexture(GL_TEXTURE_2D, output);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, int(into.bytesPerLine() / 4));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, into.bits());
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        for (std::size_t unit = 0; unit < inputs.size(); ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindSampler(GLuint(unit), 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &output);
        glUseProgram(0);
        const GLenum error = checkError();
        if (error != GL_NO_ERROR)
            throw GpuError(
                GpuError::Kind::failed, "OpenGL error " + std::to_string(error) + " while running the kernel.");
    });
}

bool GpuDevice::isSoftwareRasterizer(const std::string& renderer)
{
    std::string name = renderer;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos
        || name.find("swrast") != std::string::npos;
}

} // namespace kestrava
