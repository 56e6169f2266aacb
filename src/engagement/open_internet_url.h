#pragma once

#include <string>

#include "engine/scene/component.h"

namespace game {

// Opens an address given by scene data with the system; the URL opener refuses anything but a plain https address.
class OpenInternetURL : public engine::Component {
public:
    void ShowWebsite(std::string url);
};

} // namespace game
