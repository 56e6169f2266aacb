/*
 * Runs the user interface of a world: places layouts, turns pointer actions into events on scene
 * objects, and draws the canvases. OnFrameBegin rebuilds the layouts and then feeds the input
 * actions to PointerDown, PointerMove and PointerUp, which hit-test, keep one PointerState per
 * pointer id and deliver hooks through Send and SendDragEdge. Draw rebuilds the layouts again,
 * refreshes sliders and tints, and walks the root canvases. Hit-testing visits canvases and
 * children in the reverse of the drawing order, so the topmost element is found first. Handlers
 * can change the scene, so targets are kept as Ref between events.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kDoubleClickSeconds = 0.3;

// Checked at delivery time, since an object picked earlier, such as the pressed one, may have been
// destroyed or switched off by now.
bool Usable(const Object* object) {
    return object != nullptr && !object->IsDestroyed() && object->ActiveInHierarchy();
}

// The object that takes events aimed at hit: the first one up the chain with a pointer handler, else hit itself.
Object* EventTarget(Object* hit) {
    for (Transform* at = hit != nullptr ? &hit->GetTransform() : nullptr; at != nullptr; at = at->Parent()) {
        for (const auto& component : at->GetObject().Components()) {
            if (!component->IsDestroyed() && component->Enabled() &&
                dynamic_cast<PointerHandler*>(component.get()) != nullptr) {
                return &at->GetObject();
            }
        }
    }
    return hit;
}

// Gives null when nothing up the chain handles drags, unlike EventTarget; PointerDown then uses
// the event target as the drag target.
Object* DragTarget(Object* hit) {
    for (Transform* at = hit != nullptr ? &hit->GetTransform() : nullptr; at != nullptr; at = at->Parent()) {
        for (const auto& component : at->GetObject().Components()) {
            if (!component->IsDestroyed() && component->Enabled() &&
                dynamic_cast<DragHandler*>(component.get()) != nullptr) {
                return &at->GetObject();
            }
        }
    }
    return nullptr;
}

// Finds the topmost graphic under the point in one subtree. Children are tried before the object
// itself and last to first, because DrawObject paints the parent first and later children over
// earlier ones. blocked is passed by value, so a group affects its own subtree and not its
// siblings.
Object* HitTree(Object& object, Vec2 point, bool blocked) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // A blocked subtree is still searched: a nested group with ignoreParentGroups starts
        // afresh and can take hits again.
        blocked = group->ignoreParentGroups ? !group->blocksRaycasts : blocked || !group->blocksRaycasts;
    }
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->Enabled()) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>();
            rect != nullptr && !RectangleContainsScreenPoint(*rect, point)) {
            // Outside the mask the whole subtree is skipped, in line with the clip that DrawObject
            // sets for the children.
            return nullptr;
        }
    }
    const auto& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Object* hit = HitTree((*it)->GetObject(), point, blocked)) {
            return hit;
        }
    }
    if (blocked) {
        return nullptr;
    }
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled() && graphic->raycastTarget && graphic->HitTest(point)) {
            return &object;
        }
    }
    return nullptr;
}

template <typename T> void AddUnique(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <typename T> void RemoveItem(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

UiSystem::~UiSystem() = default;

// Drops the text renderers and textures made for the previous device, as they were built on its
// renderer; they are made again on demand.
void UiSystem::SetDevice(RenderDevice* device) {
    device_ = device;
    ownText_.reset();
    ownTextures_.reset();
    fonts_.clear();
}

void UiSystem::SetScreenSize(Vec2 size) {
    if (size.x > 0.0f && size.y > 0.0f) {
        screenSize_ = size;
    }
}

// The default font uses the shared renderer, else one made here on first use, else null without a
// device. A named font gets its own renderer, cached under the name as asked for; without a device
// it falls back to the default, and nothing is cached, so it can still be loaded once a device is
// set.
TextRenderer* UiSystem::TextFor(const std::string& font) {
    if (font.empty()) {
        if (sharedText_ != nullptr) {
            return sharedText_;
        }
        if (ownText_ == nullptr && device_ != nullptr) {
            ownText_ = std::make_unique<TextRenderer>(device_->Renderer());
        }
        return ownText_.get();
    }
    auto it = fonts_.find(font);
    if (it != fonts_.end()) {
        return it->second.get();
    }
    if (device_ == nullptr) {
        return TextFor("");
    }
    auto text = std::make_unique<TextRenderer>(device_->Renderer());
    const std::string path = ResolveAssetPath(font, world_.AssetRoot().empty() ? AssetRoot() : world_.AssetRoot());
    text->SetFontFiles(path, path);
    return fonts_.emplace(font, std::move(text)).first->second.get();
}

TextureCache* UiSystem::Textures() {
    if (sharedTextures_ != nullptr) {
        return sharedTextures_;
    }
    if (ownTextures_ == nullptr && device_ != nullptr) {
        ownTextures_ = std::make_unique<TextureCache>(device_->Renderer(),
                                                      world_.AssetRoot().empty() ? AssetRoot() : world_.AssetRoot());
    }
    return ownTextures_.get();
}

double UiSystem::Now() const {
    return world_.GetTime().unscaledTime;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    AddUnique(canvases_, canvas);
}
void UiSystem::RemoveCanvas(Canvas& canvas) {
    RemoveItem(canvases_, canvas);
}
void UiSystem::AddLayout(LayoutGroup& layout) {
    AddUnique(layouts_, layout);
    ++layoutsVersion_;
}
void UiSystem::RemoveLayout(LayoutGroup& layout) {
    RemoveItem(layouts_, layout);
    // The version must change here: orderedLayouts_ holds a plain pointer to this layout until
    // RebuildLayouts sees the new number and builds its list afresh.
    ++layoutsVersion_;
}
void UiSystem::AddSelectable(Selectable& selectable) {
    AddUnique(selectables_, selectable);
}
void UiSystem::RemoveSelectable(Selectable& selectable) {
    RemoveItem(selectables_, selectable);
}

void UiSystem::AddRaycaster(PointerRaycaster* raycaster) {
    if (raycaster != nullptr && std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end()) {
        raycasters_.push_back(raycaster);
    }
}

void UiSystem::RemoveRaycaster(PointerRaycaster* raycaster) {
    std::erase(raycasters_, raycaster);
}

// Ascending sortingOrder is the drawing order. The sort is stable, so canvases of equal order keep
// the order in which they were added, and Raycast, going backwards, tries the later one first.
std::vector<Canvas*> UiSystem::SortedRootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : canvases_) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

Object* UiSystem::Raycast(Vec2 screenPoint) const {
    const std::vector<Canvas*> roots = SortedRootCanvases();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (Object* hit = HitTree((*it)->GetObject(), screenPoint, false)) {
            return hit;
        }
    }
    return nullptr;
}

// Canvases come before the other raycasters, so a user-interface element takes the pointer from
// what lies behind it. The raycasters are asked in the order they were added, and the first hit
// wins.
Object* UiSystem::HitAny(Vec2 screenPoint) const {
    if (Object* hit = Raycast(screenPoint)) {
        return hit;
    }
    for (PointerRaycaster* raycaster : raycasters_) {
        if (Object* hit = raycaster->RaycastPointer(screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

// Uses the pointer's last recorded position and asks the canvases alone, so a hit from a
// registered raycaster does not count. An unknown pointer id gives false.
bool UiSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && Raycast(it->second.data.position) != nullptr;
}

Object* UiSystem::Selected() const {
    return selected_.Get();
}

void UiSystem::SetSelected(Object* object) {
    Object* old = selected_.Get();
    if (old == object) {
        return;
    }
    // Stored before the callbacks run, so Selected() called from OnDeselect or OnSelect already
    // gives the new object.
    selected_ = Ref<Object>(object);
    if (old != nullptr) {
        for (Selectable* selectable : old->GetComponents<Selectable>()) {
            selectable->OnDeselect();
        }
    }
    if (object != nullptr) {
        for (Selectable* selectable : object->GetComponents<Selectable>()) {
            selectable->OnSelect();
        }
    }
}

void UiSystem::RebuildLayouts() {
    if (layouts_.empty()) {
        return;
    }
    // Parents first so that children sized by a parent's layout are measured afterwards; fitters then grow lists,
    // and a second pass places children inside the grown rectangles. A layout whose inputs did not change since it
    // last placed its children is skipped, so an idle screen lays out nothing.
    if (orderedLayoutsVersion_ != layoutsVersion_ || orderedStructure_ != world_.StructureVersion()) {
        // The sorted list is kept until a layout is added or removed or the world's structure
        // version changes.
        orderedLayoutsVersion_ = layoutsVersion_;
        orderedStructure_ = world_.StructureVersion();
        auto depth = [](const LayoutGroup* layout) {
            int d = 0;
            for (const Transform* at = layout->GetTransform().Parent(); at != nullptr; at = at->Parent()) {
                ++d;
            }
            return d;
        };
        std::vector<LayoutGroup*> ordered = layouts_;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&depth](const LayoutGroup* a, const LayoutGroup* b) { return depth(a) < depth(b); });
        orderedLayouts_.clear();
        for (LayoutGroup* layout : ordered) {
            orderedLayouts_.push_back({layout, layout->GetComponent<ContentSizeFitter>()});
        }
    }
    for (const OrderedLayout& entry : orderedLayouts_) {
        entry.layout->RebuildIfChanged();
    }
    // Deepest first, so that a list inside another has its grown size before the outer fitter
    // runs.
    for (auto it = orderedLayouts_.rbegin(); it != orderedLayouts_.rend(); ++it) {
        if (it->fitter != nullptr && it->fitter->IsActiveAndEnabled()) {
            it->fitter->Fit();
        }
    }
    for (const OrderedLayout& entry : orderedLayouts_) {
        entry.layout->RebuildIfChanged();
    }
}

// Delivers one hook to the components of the target that are active at their turn. The list is
// copied into Refs first, because a handler may add, remove or destroy components while it runs;
// one that is gone by its turn gives null and is passed over.
void UiSystem::Send(Hook hook, Object* target, const PointerEventData& data) {
    if (!Usable(target)) {
        return;
    }
    std::vector<Ref<Component>> receivers;
    receivers.reserve(target->Components().size());
    for (const auto& component : target->Components()) {
        receivers.emplace_back(component.get());
    }
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        const char* where = "OnPointerEnter";
        try {
            switch (hook) {
            case Hook::Enter:
                component->OnPointerEnter(data);
                break;
            case Hook::Exit:
                where = "OnPointerExit";
                component->OnPointerExit(data);
                break;
            case Hook::Down:
                where = "OnPointerDown";
                component->OnPointerDown(data);
                break;
            case Hook::Up:
                where = "OnPointerUp";
                component->OnPointerUp(data);
                break;
            case Hook::Click:
                where = "OnPointerClick";
                component->OnPointerClick(data);
                break;
            case Hook::Drag:
                where = "OnDrag";
                component->OnDrag(data);
                break;
            }
        } catch (...) {
            // A throwing handler is reported, and the remaining components still get the event.
            World::ReportFault(component, where, std::current_exception());
        }
    }
}

namespace {

// Walks a copied list as Send does, but calls DragHandler components only. Casting a null
// component gives null, so the handler check also covers components that are gone.
void SendDragEdge(Object* target, const PointerEventData& data, bool begin) {
    if (!Usable(target)) {
        return;
    }
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target->Components()) {
        receivers.emplace_back(component.get());
    }
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        auto* handler = dynamic_cast<DragHandler*>(component);
        if (handler == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        try {
            if (begin) {
                handler->OnBeginDrag(data);
            } else {
                handler->OnEndDrag(data);
            }
        } catch (...) {
            World::ReportFault(component, begin ? "OnBeginDrag" : "OnEndDrag", std::current_exception());
        }
    }
}

} // namespace

// Exit goes out before the fields change, so its data still names the old object in pointerEnter;
// Enter then carries the new one. An unchanged target does nothing, which lets callers run this on
// every move and every frame.
void UiSystem::UpdateHover(PointerState& state, Object* target) {
    Object* old = state.hovered.Get();
    if (old == target) {
        return;
    }
    if (old != nullptr) {
        Send(Hook::Exit, old, state.data);
    }
    state.hovered = Ref<Object>(target);
    state.data.pointerEnter = state.hovered;
    if (target != nullptr) {
        Send(Hook::Enter, target, state.data);
    }
}

// Hover is updated before the press is recorded, so a finger that first appears here sends Enter
// before Down. The selection changes next, and Down goes out last, when the state is complete.
void UiSystem::PointerDown(int pointerId, Vec2 position, int button) {
    PointerState& state = pointers_[pointerId];
    state.data.pointerId = pointerId;
    state.data.delta = state.seen ? position - state.data.position : Vec2(0.0f, 0.0f);
    state.data.position = position;
    state.data.button = button;
    state.seen = true;
    Object* hit = HitAny(position);
    Object* target = EventTarget(hit);
    UpdateHover(state, target);

    state.down = true;
    state.data.pressPosition = position;
    state.data.eligibleForClick = true;
    state.data.dragging = false;
    state.pressed = Ref<Object>(target);
    state.data.pointerPress = state.pressed;
    Object* drag = DragTarget(hit);
    // Without a drag handler the pressed object is its own drag target, so PointerMove finds drag
    // and pressed equal and keeps the click.
    state.drag = Ref<Object>(drag != nullptr ? drag : target);
    state.data.pointerDrag = state.drag;

    // A press on an object without a Selectable, or on nothing, clears the selection.
    Object* selectable = target != nullptr && target->GetComponent<Selectable>() != nullptr ? target : nullptr;
    SetSelected(selectable);
    Send(Hook::Down, target, state.data);
}

void UiSystem::PointerMove(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        if (pointerId != kMousePointerId) {
            return; // a finger that never went down here (pressed before a scene load)
        }
        // The mouse can move before any press, so it gets its entry here; starting at the new
        // position makes the first delta zero.
        it = pointers_.emplace(pointerId, PointerState{}).first;
        it->second.data.pointerId = pointerId;
        it->second.data.position = position;
    }
    PointerState& state = it->second;
    state.data.delta = position - state.data.position;
    state.data.position = position;
    state.seen = true;
    UpdateHover(state, EventTarget(HitAny(position)));
    if (!state.down) {
        return;
    }
    // Measured from the press position, not from the last move: with a threshold of 10, steps of 4
    // in one direction begin the drag on the third, at 12. The delta of that move is 4, so the
    // distance covered before it is not sent as a drag.
    if (!state.data.dragging && glm::distance(position, state.data.pressPosition) >= dragThreshold) {
        state.data.dragging = true;
        Object* drag = state.drag.Get();
        Object* pressed = state.pressed.Get();
        // A drag that belongs to an ancestor (a scroll view) takes the press away from the element under it.
        if (drag != nullptr && pressed != nullptr && drag != pressed) {
            state.data.eligibleForClick = false;
            // Up without Click lets the pressed element drop its pressed state. With pressed then
            // emptied, PointerUp sends it neither a second Up nor a Click.
            Send(Hook::Up, pressed, state.data);
            state.pressed = nullptr;
            state.data.pointerPress = nullptr;
        }
        SendDragEdge(drag, state.data, true);
    }
    if (state.data.dragging && state.data.delta != Vec2(0.0f, 0.0f)) {
        Send(Hook::Drag, state.drag.Get(), state.data);
    }
}

void UiSystem::PointerUp(int pointerId, Vec2 position, int button) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) {
        return;
    }
    PointerState& state = it->second;
    state.data.delta = position - state.data.position;
    state.data.position = position;
    state.data.button = button;
    Object* target = EventTarget(HitAny(position));
    Object* pressed = state.pressed.Get();
    if (pressed != nullptr) {
        Send(Hook::Up, pressed, state.data);
    }
    // A click needs press and release on the same event target. A drag whose target is the pressed
    // object itself does not cancel it.
    if (pressed != nullptr && pressed == target && state.data.eligibleForClick) {
        const double now = Now();
        const bool quick = state.lastClickObject.Get() == pressed && now - state.lastClickTime < kDoubleClickSeconds;
        // Each click is timed against the one before, so mouse clicks on one object at 0, 0.2 and
        // 0.4 seconds count 1, 2 and 3, though the third comes more than 0.3 after the first.
        state.data.clickCount = quick ? state.data.clickCount + 1 : 1;
        state.lastClickTime = now;
        state.lastClickObject = Ref<Object>(pressed);
        Send(Hook::Click, pressed, state.data);
    }
    if (state.data.dragging) {
        SendDragEdge(state.drag.Get(), state.data, false);
    }
    // Reset only after Up, Click and the end of the drag were sent, as their data still carries
    // the press and drag targets.
    state.down = false;
    state.data.eligibleForClick = false;
    state.data.dragging = false;
    state.pressed = nullptr;
    state.drag = nullptr;
    state.data.pointerPress = nullptr;
    state.data.pointerDrag = nullptr;
    if (pointerId == kMousePointerId) {
        UpdateHover(state, target);
        return;
    }
    // A lifted finger is gone: it leaves whatever it was over.
    UpdateHover(state, nullptr);
    // Must stay the last step, because erasing the entry ends the life of state.
    pointers_.erase(pointerId);
}

// Layouts come first so that the hit tests below use up-to-date rectangles. Presses and releases
// count for button 0 alone, while moves are always passed on.
void UiSystem::OnFrameBegin(World& world) {
    RebuildLayouts();
    const InputSystem* input = world.FindSystem<InputSystem>();
    if (input == nullptr) {
        return;
    }
    std::vector<int> acted;
    const std::vector<PointerAction> actions = input->PointerActions();
    for (const PointerAction& action : actions) {
        acted.push_back(action.pointerId);
        switch (action.kind) {
        case PointerAction::Kind::Down:
            if (action.button == 0) {
                PointerDown(action.pointerId, action.position, action.button);
            }
            break;
        case PointerAction::Kind::Move:
            PointerMove(action.pointerId, action.position);
            break;
        case PointerAction::Kind::Up:
            if (action.button == 0) {
                PointerUp(action.pointerId, action.position, action.button);
            }
            break;
        }
    }
    // Elements may appear, move or vanish under a pointer that stays still.
    std::vector<int> still;
    // Ids are collected before hover is refreshed: handlers run by UpdateHover may change
    // pointers_, so the table is not walked while they run, and each id is looked up again.
    for (const auto& [id, state] : pointers_) {
        if (std::find(acted.begin(), acted.end(), id) == acted.end()) {
            still.push_back(id);
        }
    }
    for (int id : still) {
        auto it = pointers_.find(id);
        if (it != pointers_.end()) {
            UpdateHover(it->second, EventTarget(HitAny(it->second.data.position)));
        }
    }
}

void UiSystem::OnSceneUnload(World& world) {
    (void)world;
    // No Exit or Up is sent. A finger still held has no entry afterwards, so its later moves and
    // release do nothing until it presses again.
    pointers_.clear();
    selected_ = nullptr;
}

// Flushes first so that what was batched so far is drawn under the old clip and not the new one.
void UiSystem::ApplyClip(const PixelRect* clip, Renderer2D& renderer) {
    renderer.Flush();
    if (device_ != nullptr) {
        device_->SetClip(clip);
    }
}

bool UiSystem::OutsideClip(const Object& object, const PixelRect* clip) {
    const RectTransform* rect = clip != nullptr ? object.GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // Far outside a mask (the cards of a scrolled list out of view): its pictures and text would be rasterised,
    // set and sent to the driver only to be clipped away. A margin of the element's own size keeps text that
    // overflows its rectangle, outlines and shadows.
    const Rect bounds = rect->ScreenBounds();
    const float margin = std::max(bounds.w, bounds.h);
    // An element 100 by 40 gets a margin of 100 on each side. Against a clip starting at x = 0 it
    // is skipped at x = -210, as -210 + 100 + 100 = -10, but kept at x = -190.
    return bounds.x + bounds.w + margin < static_cast<float>(clip->x) ||
           bounds.x - margin > static_cast<float>(clip->x + clip->w) ||
           bounds.y + bounds.h + margin < static_cast<float>(clip->y) ||
           bounds.y - margin > static_cast<float>(clip->y + clip->h);
}

// Paints one subtree: the object's graphics, then its children in order, then the overlay of an
// input field. context is shared by the whole walk, so each way out after a change puts back the
// alpha found on entry; otherwise a group would fade its siblings too.
void UiSystem::DrawObject(Object& object, UiDrawContext& context, const PixelRect* clip) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const float savedAlpha = context.alpha;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        const float alpha = std::clamp(group->alpha, 0.0f, 1.0f);
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25, while ignoreParentGroups leaves it at
        // 0.5.
        context.alpha = group->ignoreParentGroups ? alpha : context.alpha * alpha;
    }
    if (context.alpha <= 0.0f) {
        context.alpha = savedAlpha;
        return;
    }
    // Gates the object's own painting alone; children are still visited, as they may lie inside
    // the clip when their parent does not.
    const bool shown = !OutsideClip(object, clip);
    if (shown) {
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->IsActiveAndEnabled()) {
                graphic->DrawGraphic(context);
            }
        }
    }
    const PixelRect* childClip = clip;
    PixelRect masked;
    const RectMask2D* mask = object.GetComponent<RectMask2D>();
    const RectTransform* maskRect = object.GetComponent<RectTransform>();
    bool clipped = false;
    if (mask != nullptr && mask->Enabled() && maskRect != nullptr) {
        const Rect bounds = maskRect->ScreenBounds();
        // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to
        // 21, 11 pixels wide. The result is then cut to the enclosing clip, so a nested mask can
        // narrow the visible area but not widen it.
        int x0 = static_cast<int>(std::floor(bounds.x));
        int y0 = static_cast<int>(std::floor(bounds.y));
        int x1 = static_cast<int>(std::ceil(bounds.x + bounds.w));
        int y1 = static_cast<int>(std::ceil(bounds.y + bounds.h));
        if (clip != nullptr) {
            x0 = std::max(x0, clip->x);
            y0 = std::max(y0, clip->y);
            x1 = std::min(x1, clip->x + clip->w);
            y1 = std::min(y1, clip->y + clip->h);
        }
        if (x1 <= x0 || y1 <= y0) {
            context.alpha = savedAlpha;
            return; // nothing of the children can show
        }
        masked = {x0, y0, x1 - x0, y1 - y0};
        childClip = &masked;
        clipped = true;
        ApplyClip(childClip, context.renderer);
    }
    for (Transform* child : object.GetTransform().Children()) {
        DrawObject(child->GetObject(), context, childClip);
    }
    if (clipped) {
        ApplyClip(clip, context.renderer);
    }
    // Painted last, over the children and under the clip the object itself was drawn with, not its
    // own mask.
    if (InputField* field = object.GetComponent<InputField>();
        shown && field != nullptr && field->IsActiveAndEnabled()) {
        field->DrawOverlay(context);
    }
    context.alpha = savedAlpha;
}

void UiSystem::Draw(Renderer2D& renderer, int outputWidth, int outputHeight) {
    SetScreenSize({static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    // Changes made since OnFrameBegin are laid out before they are shown; layouts with unchanged
    // inputs are skipped.
    RebuildLayouts();
    for (Selectable* selectable : selectables_) {
        if (auto* slider = dynamic_cast<Slider*>(selectable)) {
            slider->UpdateVisuals();
        }
        selectable->ApplyTransition();
    }
    const Affine2D saved = renderer.Transform();
    UiDrawContext context{renderer, *this, Textures(), 1.0f};
    for (Canvas* canvas : SortedRootCanvases()) {
        DrawObject(canvas->GetObject(), context, nullptr);
    }
    // What is still batched goes out before the caller's transform is put back.
    renderer.Flush();
    renderer.SetTransform(saved);
    // The shared text renderer ends its frame with the render system; the ones of named fonts end it here.
    for (auto& [file, text] : fonts_) {
        text->EndFrame();
    }
    if (ownText_ != nullptr) {
        ownText_->EndFrame();
    }
}

} // namespace engine
