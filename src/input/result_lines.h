#pragma once

#include "engine/scene/handle.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

/// The text of a sentence with its inline colour tags removed ("<color=#FF0000>Player 1</color> has won" gives
/// "Player 1 has won"); broken tags stay as written, as the text display shows them.
std::string StripColorTags(std::string_view text);

// Lets scripts see how each match ended: collects every sentence the result announcement shows (the text of each
// WinText), once per announcement object and without colour tags, so a restarted match reports again.
class ResultLines {
public:
    /// Sentences shown since the last call that were not reported before by the same announcement.
    std::vector<std::string> Poll(const engine::World& world);

private:
    struct Seen {
        engine::Ref<engine::Object> announcement;
        std::set<std::string> sentences;
    };

    std::vector<Seen> seen_;
};

} // namespace game
