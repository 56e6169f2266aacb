/*
 * Wires a world's render, interface and input systems to one drawing device, and may be repeated
 * for the same world because the overlay's id is remembered in a per-world system.
 */
#include "engine/host/presentation.h"

#include "engine/graphics/render_system.h"
#include "engine/input/input_system.h"
#include "engine/render/render_device.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The user interface is drawn once per world; the id tells whether the overlay is in place already.
struct PresentationState : WorldSystem {
    explicit PresentationState(World&) {}
    int overlayId = -1;
};

} // namespace

void AttachPresentation(World& world, RenderDevice* device) {
    RenderSystem& render = world.GetSystem<RenderSystem>();
    UiSystem& ui = world.GetSystem<UiSystem>();
    InputSystem& input = world.GetSystem<InputSystem>();
    PresentationState& state = world.GetSystem<PresentationState>();
    render.SetDevice(device);
    ui.SetDevice(device);
    // Detaching leaves the overlay and its id in place, so a later attach does not add a second
    // one.
    if (device == nullptr) {
        return;
    }
    ui.SetTextRenderer(render.Text());
    ui.SetTextureCache(render.Textures());
    // Interface and pointer input get the same output size, which keeps pointer positions and
    // drawn elements in one pixel space.
    const Vec2 output(static_cast<float>(device->OutputSize().x), static_cast<float>(device->OutputSize().y));
    ui.SetScreenSize(output);
    input.SetWindowMetrics(output, device->DisplayScale());
    // The callback holds ui by reference, so the UiSystem must stay alive for as long as overlays
    // can be drawn.
    if (state.overlayId < 0) {
        state.overlayId = render.AddOverlay(
            [&ui](Renderer2D& renderer, int width, int height) { ui.Draw(renderer, width, height); });
    }
}

} // namespace engine
