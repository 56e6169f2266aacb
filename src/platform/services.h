#pragma once

#include <memory>
#include <utility>

#include "platform/ad_free_record.h"
#include "platform/ad_networks.h"
#include "platform/analytics.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "platform/share_sheet.h"
#include "platform/simulated_ad_networks.h"
#include "platform/url_opener.h"
#include "platform/web_request.h"

namespace platform {

/// The one access point to the platform seams. Each seam has a harmless default (settings in memory, analytics
/// and shares dropped or recorded, URLs recorded not opened, web requests failing as unreachable, the system
/// clock, simulated ad networks) until the app installs desktop implementations or a test installs fakes. Main thread
/// only.
class Services {
public:
    /// Replaces the settings store; an empty pointer restores the default.
    static void Install(std::unique_ptr<SettingsStore> store);
    /// Replaces the analytics sink; an empty pointer restores the default.
    static void Install(std::unique_ptr<Analytics> analytics);
    /// Replaces the clock; an empty pointer restores the default.
    static void Install(std::unique_ptr<Clock> clock);
    /// Replaces the URL opener; an empty pointer restores the default.
    static void Install(std::unique_ptr<UrlOpener> opener);
    /// Replaces the share sheet; an empty pointer restores the default.
    static void Install(std::unique_ptr<ShareSheet> sheet);
    /// Replaces the app information; an empty pointer restores the default.
    static void Install(std::unique_ptr<AppInfo> info);
    /// Replaces the web transport; an empty pointer restores the default.
    static void Install(std::unique_ptr<WebRequests> requests);
    /// Replaces the ad networks; an empty pointer restores the default.
    static void Install(std::unique_ptr<AdNetworks> networks);
    /// Replaces the ads-off record; an empty pointer restores the default.
    static void Install(std::unique_ptr<AdFreeRecord> record);

    /// Builds a T, installs it in its seam and returns it (valid until that seam is replaced).
    template <typename T, typename... Args> static T& Emplace(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& installed = *service;
        Install(std::move(service));
        return installed;
    }

    /// Restores every default; references handed out before become invalid.
    static void Reset();
};

/// The current settings store.
SettingsStore& Settings();
/// The current analytics sink.
Analytics& GetAnalytics();
/// The current clock.
Clock& GetClock();
/// The current URL opener.
UrlOpener& GetUrlOpener();
/// The current share sheet.
ShareSheet& GetShareSheet();
/// The current app information.
AppInfo& GetAppInfo();
/// The current web transport; the app polls it once per frame.
WebRequests& GetWebRequests();
/// The current ad networks; the default is the simulated pair, always filling.
AdNetworks& GetAdNetworks();
/// The current ads-off record; the default lives in memory.
AdFreeRecord& GetAdFreeRecord();

/// Installs a fresh fake in every seam for the life of a test, then restores the defaults.
class ScopedFakeServices {
public:
    ScopedFakeServices();
    ~ScopedFakeServices();
    ScopedFakeServices(const ScopedFakeServices&) = delete;
    ScopedFakeServices& operator=(const ScopedFakeServices&) = delete;

    /// An empty in-memory store.
    SettingsStore& settings;
    /// Records every event.
    MemoryAnalytics& analytics;
    /// Stands at 2024-01-01 12:00, offset 0.
    FakeClock& clock;
    /// Records URLs instead of opening them.
    FakeUrlOpener& urlOpener;
    /// Records shares.
    FakeShareSheet& shareSheet;
    /// Default package identifier, Desktop.
    AppInfo& appInfo;
    /// Canned responses; unknown URLs fail as unreachable.
    FakeWebRequests& web;
    /// Simulated networks that fill every request at once.
    SimulatedAdNetworks& ads;
    /// Ads-off record in memory.
    MemoryAdFreeRecord& adFree;
};

} // namespace platform
