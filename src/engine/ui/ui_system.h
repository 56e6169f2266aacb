#pragma once

#include "engine/core/math.h"
#include "engine/input/pointer_event_data.h"
#include "engine/render/render_types.h"
#include "engine/scene/world_system.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Component;
class LayoutGroup;
class ContentSizeFitter;
class Object;
class RenderDevice;
class Renderer2D;
class Selectable;
class TextRenderer;
class TextureCache;
class World;

/// Finds a world object under a screen point for pointer events that no user-interface element took (a 2D physics
/// point query, say). Register with UiSystem::AddRaycaster; the raycaster must outlive its registration.
class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    /// The object hit at screenPoint (output pixels, y down), or null.
    virtual Object* RaycastPointer(Vec2 screenPoint) = 0;
};

/// Draws every canvas on top of the world and runs the pointer event system: each pointer (the mouse, each finger)
/// gets enter, exit, down, up, click and drag on the top-most element under it. A finger that lands on an element
/// enters it and then presses it; lifting or sliding off exits it; sliding onto an element enters without a press;
/// up and drags go to the element that was pressed, also outside it; a click is an up over the pressed element.
class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Device whose renderer makes the system's own fonts and pictures and whose clip masks scroll views; null: none.
    void SetDevice(RenderDevice* device);
    /// Shares a text renderer for the default font (else the system makes its own from the device).
    void SetTextRenderer(TextRenderer* text) { sharedText_ = text; }
    /// Shares a texture cache (else the system makes its own from the device).
    void SetTextureCache(TextureCache* textures) { sharedTextures_ = textures; }
    /// Draws every active canvas by sortingOrder into the current target; called by the render system after the
    /// world cameras. Sets the screen size used for layout and hits to outputWidth x outputHeight.
    void Draw(Renderer2D& renderer, int outputWidth, int outputHeight);
    /// Screen size in output pixels used when nothing has been drawn yet (tests, headless runs); 1920 x 1080 at first.
    void SetScreenSize(Vec2 size);
    Vec2 ScreenSize() const { return screenSize_; }

    /// Top-most user-interface object whose graphic takes pointers at screenPoint, or null.
    Object* Raycast(Vec2 screenPoint) const;
    /// Adds a world raycaster asked when no user-interface element is hit.
    void AddRaycaster(PointerRaycaster* raycaster);
    void RemoveRaycaster(PointerRaycaster* raycaster);
    /// True while the pointer is over a user-interface element.
    bool IsPointerOverUi(int pointerId) const;
    /// The selected element (the last one pressed that is a selectable), or null.
    Object* Selected() const;
    /// Selects an element (or none), telling the old and new selectables.
    void SetSelected(Object* object);
    /// Distance in pixels a pressed pointer must move before drags are sent.
    float dragThreshold = 10.0f;

    /// Rebuilds every layout group and content size fitter.
    void RebuildLayouts();
    /// Text renderer for a font file (empty: the default font); null without a device or a shared renderer.
    TextRenderer* TextFor(const std::string& font);
    /// Texture cache in use, or null.
    TextureCache* Textures();
    /// Real seconds since the world started (caret blinking).
    double Now() const;

    /// Registration of components with the system (their OnEnable and OnDisable call these).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLayout(LayoutGroup& layout);
    void RemoveLayout(LayoutGroup& layout);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);

    void OnFrameBegin(World& world) override;
    void OnSceneUnload(World& world) override;
    int Order() const override { return -900; }

private:
    struct PointerState {
        PointerEventData data;
        Ref<Object> hovered;
        Ref<Object> pressed;
        Ref<Object> drag;
        bool down = false;
        bool seen = false;
        double lastClickTime = -1.0;
        Ref<Object> lastClickObject;
    };
    enum class Hook { Enter, Exit, Down, Up, Click, Drag };

    std::vector<Canvas*> SortedRootCanvases() const;
    Object* HitAny(Vec2 screenPoint) const;
    void Send(Hook hook, Object* target, const PointerEventData& data);
    void UpdateHover(PointerState& state, Object* target);
    void PointerDown(int pointerId, Vec2 position, int button);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position, int button);
    // True when the object's own drawing would land wholly outside clip (null: nothing is clipped).
    static bool OutsideClip(const Object& object, const PixelRect* clip);
    void DrawObject(Object& object, struct UiDrawContext& context, const PixelRect* clip);
    void ApplyClip(const PixelRect* clip, Renderer2D& renderer);

    World& world_;
    Vec2 screenSize_{1920.0f, 1080.0f};
    RenderDevice* device_ = nullptr;
    TextRenderer* sharedText_ = nullptr;
    TextureCache* sharedTextures_ = nullptr;
    std::unique_ptr<TextRenderer> ownText_;
    std::unique_ptr<TextureCache> ownTextures_;
    std::map<std::string, std::unique_ptr<TextRenderer>> fonts_;
    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> layouts_;
    // layouts_ parents first, each with its content size fitter (or null), as of a world structure version and a
    // version of layouts_, so that a frame neither sorts nor searches components.
    struct OrderedLayout {
        LayoutGroup* layout;
        ContentSizeFitter* fitter;
    };
    std::vector<OrderedLayout> orderedLayouts_;
    uint64_t orderedStructure_ = 0;
    uint64_t layoutsVersion_ = 1;
    uint64_t orderedLayoutsVersion_ = 0;
    std::vector<Selectable*> selectables_;
    std::vector<PointerRaycaster*> raycasters_;
    std::map<int, PointerState> pointers_;
    Ref<Object> selected_;
};

} // namespace engine
