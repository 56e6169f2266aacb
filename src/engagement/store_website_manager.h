#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// The app-wide opener of the app's own store page, built once from the package identifier.
class StoreWebsiteManager : public engine::Component {
public:
    static inline engine::Ref<StoreWebsiteManager> Instance;

    void OnStart() override;

    void ShowWebsite();
    /// The store page address opened by ShowWebsite.
    const std::string& StoreUrl() const { return storeURL; }

private:
    std::string storeURL;
};

} // namespace game
