/*
 * Scans the world for active result announcements on each poll and returns the sentences that are
 * new, remembering per announcement object what was already reported.
 */
#include "input/result_lines.h"

#include "engine/render/text_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"

#include <algorithm>

namespace game {

std::string StripColorTags(std::string_view text) {
    std::string plain;
    // The white default has no effect on the result, as only the text of each run is kept.
    for (const engine::ColorRun& run : engine::ParseColorTags(text, engine::Color::White())) {
        plain += run.text;
    }
    return plain;
}

std::vector<std::string> ResultLines::Poll(const engine::World& world) {
    // Entries of destroyed announcements go first, so the memory does not grow with each restarted
    // match.
    std::erase_if(seen_, [](const Seen& entry) { return entry.announcement.Get() == nullptr; });
    std::vector<std::string> lines;
    for (const engine::Component* component : world.AllComponents()) {
        // The type is matched by its name, so a rename of WinText must be repeated here or nothing
        // is reported.
        if (component->IsDestroyed() || !component->IsActiveAndEnabled() || component->TypeName() != "WinText") {
            continue;
        }
        engine::Object& object = component->GetObject();
        const auto* label = object.GetComponent<engine::Text>();
        if (label == nullptr || label->text.empty()) {
            continue;
        }
        auto entry = std::find_if(seen_.begin(), seen_.end(),
                                  [&object](const Seen& seen) { return seen.announcement.Get() == &object; });
        if (entry == seen_.end()) {
            seen_.push_back({object.GetRef(), {}});
            // push_back may move the vector's storage, which makes the old iterator invalid, so it
            // is taken anew.
            entry = seen_.end() - 1;
        }
        std::string plain = StripColorTags(label->text);
        // insert stores a copy and tells whether it was new, so the string can still be moved out
        // afterwards. A label going from A to B and back to A reports A and B once each.
        if (entry->sentences.insert(plain).second) {
            lines.push_back(std::move(plain));
        }
    }
    return lines;
}

} // namespace game
