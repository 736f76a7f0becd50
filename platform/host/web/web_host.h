// The host application of the web build: a rewarded video is the desktop's countdown
// overlay, rate, share and privacy open the page in a new tab, the interstitial is only
// logged, and "closeApp" keeps the player on the world map (a page cannot quit; the
// world map is where the game asks it from). Every call is logged.
#pragma once

#include "platform/host/host_bridge.h"

#include <string>

namespace web {

class WebHost : public engine::HostBackend {
public:
    bool callStaticVoid(const std::string& method, const std::string& signature) override;
    bool callStaticBool(const std::string& method, const std::string& signature,
                        bool& result) override;
    // The address opened last ("" before any).
    const std::string& lastOpened() const { return lastOpened_; }

private:
    std::string lastOpened_;
};

// Makes a WebHost the game's host.
void installWebHost();

} // namespace web
