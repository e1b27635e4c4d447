/*
 * Draws the interface through a Dear ImGui context of its own, built on the shared font atlas.
 * Each paint runs one whole ImGui frame: the painter fills the background draw list, which is
 * rendered at once. The caller's ImGui context is current again afterwards.
 */
#include "engine/backend/UiOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/backend/FontAtlas.h"
#include "engine/backend/UiPainter.h"
#include "engine/core/Engine.h"

namespace eng::gl {
namespace {
// Makes a context current for a scope and puts the previous one back.
struct ContextScope {
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
};
}  // namespace

UiOverlay::UiOverlay(FontAtlas& font, TextureFolder& sprites) {
    context_ = ImGui::CreateContext(font.atlas());
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.FontDefault = font.font();
    ImGui_ImplOpenGL3_Init("#version 330 core");
    painter_ = std::make_unique<UiPainter>(font, sprites);
}

UiOverlay::~UiOverlay() {
    ContextScope scope(context_);
    painter_.reset();
    // The backend keeps its state in the current context, so it shuts down before that is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    // The scope's destructor runs after this and would otherwise make the destroyed context
    // current again.
    scope.previous = scope.previous == context_ ? nullptr : scope.previous;
}

void UiOverlay::Paint(Engine& engine, int width, int height, float dt, const Extra& extra) {
    if (width <= 0 || height <= 0) return;
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui asserts on a zero step after its first frame, so 0 becomes 1/60 s.
    io.DeltaTime = dt > 0 ? dt : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    painter_->Paint(engine, dl, static_cast<float>(width), static_cast<float>(height));
    // Appended to the same list after the interface, so it lands on top.
    if (extra) extra(dl, static_cast<float>(width), static_cast<float>(height));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng::gl
