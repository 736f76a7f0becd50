// The desktop host's answers to the game's host calls.
#include "platform/host/desktop/desktop_host.h"

#include "platform/base/log.h"
#include "platform/host/desktop/reward_video_overlay.h"
#include "platform/host/desktop/web_addresses.h"

#include <memory>
#include <utility>

namespace desktop {

// opener_ is built from options_, not from the parameter, which has been moved from by then. This
// works because options_ is declared before opener_ and members are initialised in that order.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), opener_(options_.opener) {}

// True means the call was handled. Names without a branch here are looked up as web pages, and one
// with no address gives false.
bool DesktopHost::callStaticVoid(const std::string& method, const std::string& signature) {
    if (signature != "()V") {
        return false; // no such method: the call is skipped
    }
    if (method == "showRewardVideo") {
        engine::logDebug("host: showRewardVideo");
        RewardVideoOverlay::showOnRunningScene(options_.videoSeconds);
        return true;
    }
    if (method == "showInterstitial") {
        engine::logDebug("host: showInterstitial (no adverts on the desktop)");
        return true;
    }
    if (method == "closeApp") {
        engine::logDebug("host: closeApp");
        // `quit` may be left unset, and calling an empty std::function throws.
        if (options_.quit) {
            options_.quit();
        }
        return true;
    }
    const std::string_view address = webAddressFor(method);
    if (address.empty()) {
        return false;
    }
    engine::log("host: " + method + " opens " + std::string(address));
    opener_.open(std::string(address));
    return true;
}

// `result` is written only when true is returned.
bool DesktopHost::callStaticBool(const std::string& method, const std::string& signature,
                                 bool& result) {
    if (signature != "()Z" || method != "isVideoAvailable") {
        return false;
    }
    result = options_.videoAvailable;
    engine::logDebug(std::string("host: isVideoAvailable ") + (result ? "yes" : "no"));
    return true;
}

// The opener command and the video's length keep their defaults here.
void installDesktopHost(bool videoAvailable, std::function<void()> quit) {
    DesktopHostOptions options;
    options.videoAvailable = videoAvailable;
    options.quit = std::move(quit);
    engine::Host::install(std::make_unique<DesktopHost>(std::move(options)));
}

} // namespace desktop
