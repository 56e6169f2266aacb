/*
 * Forwards the world's frame-begin hook to the current web transport's Poll.
 */
#include "platform/web_request_pump.h"

#include "platform/services.h"

namespace platform {

void WebRequestPump::OnFrameBegin(engine::World&) {
    GetWebRequests().Poll();
}

} // namespace platform
