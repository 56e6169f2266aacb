/*
 * Holds the app's replaceable services in one process-wide registry and hands them out by
 * reference. Install fills a slot, and a getter that finds its slot empty first creates a default
 * there. The registry owns the services, so a reference from a getter lasts until that slot is
 * replaced or reset.
 */
#include "platform/services.h"

namespace platform {

namespace {

struct Registry {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<ShareSheet> shareSheet;
    std::unique_ptr<AppInfo> appInfo;
    std::unique_ptr<WebRequests> web;
    std::unique_ptr<AdNetworks> ads;
    std::unique_ptr<AdFreeRecord> adFree;
};

// The registry is built on the first call, so code that runs during static initialisation in
// another source file can use it already.
Registry& Current() {
    static Registry registry;
    return registry;
}

// Defaults are made on first use, so a seam nobody asks for costs nothing and nothing is ever null.
template <typename Default, typename Base> Base& OrDefault(std::unique_ptr<Base>& slot) {
    // The default stays in the slot, so later calls return the same object and keep its state.
    if (!slot) {
        slot = std::make_unique<Default>();
    }
    return *slot;
}

} // namespace

// The previous store is destroyed here, so references to it must no longer be used. Installing
// null empties the slot, and the next getter call makes a default again. The other overloads work
// the same way.
void Services::Install(std::unique_ptr<SettingsStore> store) {
    Current().settings = std::move(store);
}

void Services::Install(std::unique_ptr<Analytics> analytics) {
    Current().analytics = std::move(analytics);
}

void Services::Install(std::unique_ptr<Clock> clock) {
    Current().clock = std::move(clock);
}

void Services::Install(std::unique_ptr<UrlOpener> opener) {
    Current().urlOpener = std::move(opener);
}

void Services::Install(std::unique_ptr<ShareSheet> sheet) {
    Current().shareSheet = std::move(sheet);
}

void Services::Install(std::unique_ptr<AppInfo> info) {
    Current().appInfo = std::move(info);
}

void Services::Install(std::unique_ptr<WebRequests> requests) {
    Current().web = std::move(requests);
}

void Services::Install(std::unique_ptr<AdNetworks> networks) {
    Current().ads = std::move(networks);
}

void Services::Install(std::unique_ptr<AdFreeRecord> record) {
    Current().adFree = std::move(record);
}

void Services::Reset() {
    // Moving an empty registry in destroys the services one by one in the order of the fields,
    // settings first and the ad-free record last.
    Current() = Registry{};
}

SettingsStore& Settings() {
    auto& slot = Current().settings;
    if (!slot) {
        // This slot is filled by a factory function instead of the default construction that
        // OrDefault uses.
        slot = SettingsStore::InMemory();
    }
    return *slot;
}

Analytics& GetAnalytics() {
    return OrDefault<NullAnalytics>(Current().analytics);
}

Clock& GetClock() {
    return OrDefault<SystemClock>(Current().clock);
}

UrlOpener& GetUrlOpener() {
    return OrDefault<FakeUrlOpener>(Current().urlOpener);
}

ShareSheet& GetShareSheet() {
    return OrDefault<FakeShareSheet>(Current().shareSheet);
}

AppInfo& GetAppInfo() {
    return OrDefault<AppInfo>(Current().appInfo);
}

WebRequests& GetWebRequests() {
    return OrDefault<FakeWebRequests>(Current().web);
}

AdNetworks& GetAdNetworks() {
    return OrDefault<SimulatedAdNetworks>(Current().ads);
}

AdFreeRecord& GetAdFreeRecord() {
    return OrDefault<MemoryAdFreeRecord>(Current().adFree);
}

// The members are initialised in the order the class declares them, whatever the order written
// here.
ScopedFakeServices::ScopedFakeServices()
    : settings(Services::Emplace<SettingsStore>(":memory:")), analytics(Services::Emplace<MemoryAnalytics>()),
      clock(Services::Emplace<FakeClock>()), urlOpener(Services::Emplace<FakeUrlOpener>()),
      shareSheet(Services::Emplace<FakeShareSheet>()), appInfo(Services::Emplace<AppInfo>()),
      web(Services::Emplace<FakeWebRequests>()),
      ads(Services::Emplace<SimulatedAdNetworks>(SimulatedAdOptions{AdFillMode::AlwaysFill, 0.0})),
      adFree(Services::Emplace<MemoryAdFreeRecord>()) {}

ScopedFakeServices::~ScopedFakeServices() {
    // This clears the whole registry, and services installed before the scope began do not come
    // back. A getter called afterwards creates the ordinary default, such as SystemClock in place
    // of FakeClock.
    Services::Reset();
}

} // namespace platform
