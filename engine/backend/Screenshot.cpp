/*
 * Draws the engine's scene and then its UI into one off-screen framebuffer and reads the result
 * back. Capture calls Render, which calls Ready first; Ready builds the context and the drawing
 * objects once and makes the context current each time. Failures travel up as an empty image, with
 * the reason in error_.
 */
#include "engine/backend/Screenshot.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/TextureFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng::gl {

ScreenshotCapture::ScreenshotCapture(std::vector<std::filesystem::path> pictureFolders)
    : pictureFolders_(std::move(pictureFolders)) {}

ScreenshotCapture::~ScreenshotCapture() {
    // The drawing objects go while their context still exists and is current. Left to member
    // order, pictures_ would outlive context_, as it is declared before it.
    if (context_ && context_->ok()) context_->MakeCurrent();
    overlay_.reset();
    renderer_.reset();
    pictures_.reset();
}

bool ScreenshotCapture::Ready() {
    // A context that failed is kept too, so later calls report the same error without trying
    // again. The size here is just a start; Render sets the real one.
    if (!context_) {
        context_ = std::make_unique<OffscreenContext>(1280, 720);
        if (context_->ok()) {
            font_ = std::make_unique<FontAtlas>();
            pictures_ = std::make_unique<TextureFolder>(pictureFolders_);
            renderer_ = std::make_unique<GlRenderer>(*font_, *pictures_);
            overlay_ = std::make_unique<UiOverlay>(*font_, *pictures_);
        }
    }
    if (!context_->ok()) {
        error_ = context_->error();
        return false;
    }
    context_->MakeCurrent();
    return true;
}

Image ScreenshotCapture::Render(Engine& engine) {
    if (!Ready()) return {};
    auto* rs = engine.GetModule<RenderSystem>();
    if (!rs) {
        error_ = "the engine has no render system";
        return {};
    }
    const Vec2 size = rs->viewportSize();
    if (!context_->Resize(static_cast<int>(size.x), static_cast<int>(size.y))) {
        error_ = context_->error();
        return {};
    }
    renderer_->SetTargetFramebuffer(context_->framebuffer());
    renderer_->Draw(rs->BuildFrame());
    // Bound again so that the overlay lands on top of the scene, whatever framebuffer Draw left
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    overlay_->Paint(engine, context_->width(), context_->height(), engine.time().unscaledDeltaTime, extra_);
    glFinish();
    return context_->ReadPixels();
}

int ScreenshotCapture::lastDrawCalls() const { return renderer_ ? renderer_->lastDrawCalls() : 0; }

bool ScreenshotCapture::Capture(Engine& engine, const std::string& path) {
    if (path.empty()) {
        GM_ERROR("screenshot: no file name given");
        return false;
    }
    const Image img = Render(engine);
    if (img.rgba.empty()) {
        GM_ERROR("screenshot: cannot render off screen: ", error_);
        return false;
    }
    if (!WritePng(path, img)) return false;
    GM_INFO("screenshot: wrote ", path, " (", img.width, "x", img.height, ")");
    return true;
}

}  // namespace eng::gl
