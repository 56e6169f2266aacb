#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the match core: player count and colours, the ledger, the judge, the displays, the start signals, time
/// control, the rules text and the panel animation manager. Start order: ledger, counters, judge.
void RegisterCore(engine::Registry& registry);

} // namespace game
