/*
 * Sets up an OpenGL 3.3 core context through EGL with no window or surface, keeps a framebuffer of
 * its own to draw into, reads that framebuffer back as an RGBA image and writes images as PNG. The
 * context's constructor goes from display to context to render target, stopping at the first
 * failure with a reason in error_; ok_ turns true at the very end, and resizing and reading do
 * nothing without it. Resize and ReadPixels on the context make it current before passing the work
 * to the render target, whose GL calls act on whichever context is current.
 */
#include "engine/backend/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
// Must stand before the GL headers: glext.h declares functions such as glGenFramebuffers only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image_write.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace eng::gl {

// The empty handles double as a record of how far construction got; the destructor undoes just
// what they show was made.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

// Wants tightly packed rows of four bytes a pixel, top row first: a 2x3 image needs at least 24
// bytes, and extra bytes are ignored. False means the reason was logged.
bool WritePng(const std::string& path, const Image& image, PngPacking packing) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        GM_ERROR("screenshot: no image to write to '", path, "'");
        return false;
    }
    // A screenshot is written while a script waits for it: the fastest compression, and one
    // row filter instead of trying all five on every row. Kept pictures are packed small.
    const bool fast = packing == PngPacking::Fast;
    // Both settings are globals of stb that outlast the call, so each call sets both; otherwise a
    // fast write would inherit the packing of the one before.
    stbi_write_png_compression_level = fast ? 1 : 8;
    stbi_write_force_png_filter = fast ? 1 : -1;
    // Written through our own file so that every write error (a full disk) is seen, up to the close.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        GM_ERROR("screenshot: cannot write '", path, "': ", std::strerror(errno));
        return false;
    }
    struct Sink {
        FILE* file;
        bool ok = true;
    } sink{file};
    // The encoder's callback returns nothing, so a short write is remembered in the sink; later
    // chunks are then dropped.
    auto put = [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        if (s->ok && std::fwrite(data, 1, static_cast<std::size_t>(size), s->file) != static_cast<std::size_t>(size))
            s->ok = false;
    };
    const bool encoded =
        stbi_write_png_to_func(put, &sink, image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
    // Flushing pushes the buffered bytes out while errno can still be read; it is saved before
    // fclose, which may change it. The close comes before the test so that the failing path
    // releases the file too.
    const bool flushed = std::fflush(file) == 0;
    const int err = errno;
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !sink.ok || !flushed || !closed) {
        GM_ERROR("screenshot: cannot write '", path, "': ", encoded ? std::strerror(err) : "encoding failed");
        return false;
    }
    return true;
}

OffscreenContext::OffscreenContext(int width, int height) : egl_(std::make_unique<Egl>()) {
    auto fail = [&](std::string why) {
        error_ = std::move(why);
        ok_ = false;
    };
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
        fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); is Mesa's EGL installed?");
        return;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fail("EGL lacks eglGetPlatformDisplayEXT");
        return;
    }
    egl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (egl_->display == EGL_NO_DISPLAY || !eglInitialize(egl_->display, &major, &minor)) {
        fail("no EGL device: the surfaceless display does not initialise");
        // Cleared so that the destructor makes no EGL calls on a display that never initialised.
        egl_->display = EGL_NO_DISPLAY;
        return;
    }
    // EGL's default API is OpenGL ES, so this has to precede eglCreateContext for a desktop
    // context to come out.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail("EGL cannot bind desktop OpenGL");
        return;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(egl_->display, configAttribs, &config, 1, &count);
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No matching config leaves count at 0, and the context is then asked for without one; no EGL
    // surface is used whose format it would have to match.
    egl_->context = eglCreateContext(egl_->display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
    if (egl_->context == EGL_NO_CONTEXT) {
        fail("EGL cannot create an OpenGL 3.3 core context");
        return;
    }
    if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
        fail("EGL cannot make the context current without a surface");
        return;
    }
    if (const GLubyte* r = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(r);
    // Each side falls back by itself: 640x0 becomes 640x720.
    if (!target_.Resize(width > 0 ? width : 1280, height > 0 ? height : 720)) {
        fail("the off-screen framebuffer is incomplete");
        return;
    }
    ok_ = true;
}

OffscreenContext::~OffscreenContext() {
    if (egl_->display != EGL_NO_DISPLAY) {
        if (egl_->context != EGL_NO_CONTEXT) {
            // Deleting GL objects acts on the current context, so this one is made current first
            // and the target freed while it still exists. The target's own destructor runs later
            // and finds only zero names, so it makes no GL calls.
            eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
            target_.Free();
            eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(egl_->display, egl_->context);
        }
        // The display stays initialised: EGL hands the same one to the next context, and
        // terminating it unloads the driver under whatever still refers to it.
        eglReleaseThread();
    }
}

void OffscreenContext::MakeCurrent() {
    if (egl_->context != EGL_NO_CONTEXT) eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
}

RenderTarget::~RenderTarget() { Free(); }

// A refused size leaves the old framebuffer as it was, while an incomplete one leaves none.
// Success with a new size means fresh storage with undefined contents, and framebuffer 0 is bound
// afterwards.
bool RenderTarget::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        GM_WARN("render target: size ", width, "x", height, " refused");
        return false;
    }
    if (fbo_ && width == width_ && height == height_) return true;
    Free();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Free();
    return complete;
}

// Zeroing the names makes a second call do nothing, and makes the next Resize build anew even at
// the same size.
void RenderTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

namespace {
// Mesa can hand rows back top first as it copies them (GL_MESA_pack_invert), sparing a flip.
constexpr GLenum kPackInvertMesa = 0x8758;
bool HasPackInvert() {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, "GL_MESA_pack_invert") == 0) return true;
    }
    return false;
}
}  // namespace

// Returns rows top first, or an empty image when there is no framebuffer. Leaves this framebuffer
// bound.
Image RenderTarget::ReadPixels(bool keepAlpha) const {
    Image img;
    if (!fbo_) return img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Rows must be unpadded to fit the buffer: under an alignment of 8, a 3-pixel row of 12 bytes
    // would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A negative value means not asked yet; the extension list is searched once per target and the
    // answer kept.
    if (packInvert_ < 0) packInvert_ = HasPackInvert() ? 1 : 0;
    if (packInvert_) glPixelStorei(kPackInvertMesa, GL_TRUE);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    if (packInvert_) {
        // Pack state belongs to the context, so leaving this on would turn later reads upside
        // down.
        glPixelStorei(kPackInvertMesa, GL_FALSE);
    } else {
        // GL's rows start at the bottom.
        const std::size_t row = static_cast<std::size_t>(width_) * 4;
        std::vector<std::uint8_t> tmp(row);
        // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3; row 2 stays
        // put.
        for (int y = 0; y < height_ / 2; ++y) {
            std::uint8_t* a = &img.rgba[static_cast<std::size_t>(y) * row];
            std::uint8_t* b = &img.rgba[static_cast<std::size_t>(height_ - 1 - y) * row];
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    if (!keepAlpha) {
        // Two pixels at a time: every fourth byte set to 255.
        static_assert(std::endian::native == std::endian::little);
        std::uint8_t* p = img.rgba.data();
        const std::size_t n = img.rgba.size();
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, p + i, 8);
            // In little-endian order the two FF bytes land at offsets 3 and 7, the alphas of both
            // pixels.
            v |= 0xFF000000FF000000ull;
            std::memcpy(p + i, &v, 8);
        }
        // Finishes an odd pixel count: for 3 pixels, n is 12, the loop above stops at i = 8, and
        // this sets byte 11. With an even count it does nothing.
        for (i += 3; i < n; i += 4) p[i] = 255;
    }
    return img;
}

// A failure here sets error_ but leaves ok_ true, so a later call with another size can still
// succeed.
bool OffscreenContext::Resize(int width, int height) {
    if (!ok_) return false;
    MakeCurrent();
    if (!target_.Resize(width, height)) {
        error_ = "the off-screen framebuffer cannot be made at " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

Image OffscreenContext::ReadPixels() {
    if (!ok_) return {};
    MakeCurrent();
    return target_.ReadPixels();
}

}  // namespace eng::gl
