#pragma once

namespace engine {

class World;

/// Tells every running component that the app went to the background (paused true) or came back (false), through
/// Component::OnApplicationPause. A fault in one component is logged and the others are still told.
void SendApplicationPause(World& world, bool paused);

} // namespace engine
