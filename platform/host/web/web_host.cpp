/*
 * Answers the game's host calls inside a browser page. A call is matched on its signature first
 * and then on its method name; void names not handled on the spot are looked up as web addresses.
 * Returning false tells the caller that the method does not exist here.
 */
#include "platform/host/web/web_host.h"

#include "platform/base/log.h"
#include "platform/host/desktop/reward_video_overlay.h"
#include "platform/host/desktop/web_addresses.h"

#include <emscripten.h>

#include <memory>

namespace web {

bool WebHost::callStaticVoid(const std::string& method, const std::string& signature) {
    if (signature != "()V") {
        return false;
    }
    if (method == "showRewardVideo") {
        engine::log("host: showRewardVideo");
        desktop::RewardVideoOverlay::showOnRunningScene();
        return true;
    }
    if (method == "showInterstitial") {
        engine::log("host: showInterstitial (no adverts on the web)");
        return true;
    }
    if (method == "closeApp") {
        engine::log("host: closeApp (a page does not quit: the world map stays)");
        return true;
    }
    // An empty address means the name is no link either, so it is reported as a missing method.
    const std::string_view address = desktop::webAddressFor(method);
    if (address.empty()) {
        return false;
    }
    // The copy gives c_str() a terminating zero, which UTF8ToString needs and a string_view does
    // not promise.
    lastOpened_ = std::string(address);
    engine::log("host: " + method + " opens " + lastOpened_);
    // noopener: the new tab gets no handle on the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, lastOpened_.c_str());
    return true;
}

bool WebHost::callStaticBool(const std::string& method, const std::string& signature,
                             bool& result) {
    if (signature != "()Z" || method != "isVideoAvailable") {
        return false;
    }
    // Written on this path alone: after a false return the caller's variable is unchanged.
    result = true;
    engine::log("host: isVideoAvailable yes");
    return true;
}

void installWebHost() {
    engine::Host::install(std::make_unique<WebHost>());
}

} // namespace web
