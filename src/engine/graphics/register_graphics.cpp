/*
 * Ties text names to the enumeration values and component members of the graphics types, so that
 * the registry can reach them by name. RegisterGraphics enters the enumerations first, then one
 * builder chain per component type. Types derived from Renderer pass their builder through
 * SortingFields before adding their own fields, which gives them the same two sorting names.
 */
#include "engine/graphics/register_graphics.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"
#include "engine/scene/registry.h"

namespace engine {

namespace {

// Sorting fields shared by every renderer; registered per type because the builder is typed.
template <typename T> ComponentBuilder<T>& SortingFields(ComponentBuilder<T>& builder) {
    // Both members are inherited, so &T::sortingOrder has the base class's member pointer type.
    // The casts turn it into a pointer to a member of T, the type the builder is made for.
    return builder.Field("sortingLayerName", static_cast<std::string T::*>(&T::sortingLayerName))
        .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder));
}

} // namespace

// The strings are separate from the C++ names: renaming a member leaves data that uses its string
// readable, while changing a string does not. A new member stays unknown to the registry until it
// gets a line here.
void RegisterGraphics(Registry& registry) {
    registry.Enum<CameraClearFlags>(
        "CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}});
    registry.Enum<ParticleShape>("ParticleShape", {{"Circle", ParticleShape::Circle}, {"Cone", ParticleShape::Cone}});
    // Both spellings of the middle value are accepted and give the same HAlign::Centre.
    registry.Enum<HAlign>(
        "HAlign",
        {{"Left", HAlign::Left}, {"Centre", HAlign::Centre}, {"Center", HAlign::Centre}, {"Right", HAlign::Right}});
    registry.Enum<TextAnchor>("TextAnchor", kTextAnchorNames);

    // Cameras have no sorting layer: RenderSystem draws those with a target texture first, then
    // goes by ascending depth.
    registry.Component<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask);

    auto sprite = registry.Component<SpriteRenderer>("SpriteRenderer");
    // The outline values go through setters and getters instead of member pointers, so a write by
    // name runs the same code as a call. SetOutline is entered twice, as a property and as an
    // operation.
    SortingFields(sprite)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot)
        .Property("outline", &SpriteRenderer::SetOutline, &SpriteRenderer::Outline)
        .Property("outlineColor", &SpriteRenderer::SetOutlineColor, &SpriteRenderer::OutlineColor)
        .Property("outlineThickness", &SpriteRenderer::SetOutlineThickness, &SpriteRenderer::OutlineThickness)
        .Operation("SetOutline", &SpriteRenderer::SetOutline);

    auto line = registry.Component<LineRenderer>("LineRenderer");
    SortingFields(line)
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("colorGradient", &LineRenderer::colorGradient);

    // MeshFilter is a plain Component that draws nothing itself, so it takes no sorting fields.
    registry.Component<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    auto mesh = registry.Component<MeshRenderer>("MeshRenderer");
    // The name "materials" fills the shared list, not an object's own copies, which come into
    // being on the first call of Materials().
    SortingFields(mesh).Field("materials", &MeshRenderer::sharedMaterials);

    auto particles = registry.Component<ParticleSystem>("ParticleSystem");
    // Numbers are entered without limits here; Simulate and EmitOne apply the lower bounds on use,
    // such as 0.001 seconds for duration and startLifetime. Running state such as the cycle clock
    // is not registered, so playback begins through playOnAwake or Play.
    SortingFields(particles)
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled)
        .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("additive", &ParticleSystem::additive)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Clear", &ParticleSystem::Clear);

    auto text = registry.Component<TextMesh>("TextMesh");
    // Text sorts among the other renderers by layer, then order; ties go to the farther one first,
    // then to the one with the lower enable sequence.
    SortingFields(text)
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("bold", &TextMesh::bold)
        .Field("richText", &TextMesh::richText);
}

} // namespace engine
