#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "platform/date_time.h"

namespace game {

// Switches its object off on start from 00:00 of the given date on (local time), for content that ends on a date.
// A date that does not exist leaves the object on.
class DisableAfterDate : public engine::Component {
public:
    int day = 0;
    int month = 0;
    int year = 0;

    void OnStart() override;

private:
    std::optional<platform::DateTime> disableOnDate;
};

} // namespace game
