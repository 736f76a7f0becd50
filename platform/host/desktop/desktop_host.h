// The host application of the desktop game: a rewarded video is a short countdown
// overlay the player can skip, rate, share and privacy open web pages with the
// desktop's opener, the interstitial is only logged, and "closeApp" ends the program.
// Every call is logged.
#pragma once

#include "platform/host/desktop/web_opener.h"
#include "platform/host/host_bridge.h"

#include <functional>
#include <string>

namespace desktop {

struct DesktopHostOptions {
    bool videoAvailable = true; // false with --no-video
    float videoSeconds = 5.0f;  // length of the rewarded-video countdown
    std::string opener = "xdg-open";
    std::function<void()> quit; // runs when the game asks to close the application
};

class DesktopHost : public engine::HostBackend {
public:
    explicit DesktopHost(DesktopHostOptions options);
    bool callStaticVoid(const std::string& method, const std::string& signature) override;
    bool callStaticBool(const std::string& method, const std::string& signature,
                        bool& result) override;

private:
    DesktopHostOptions options_;
    WebOpener opener_;
};

// Makes a DesktopHost the game's host.
void installDesktopHost(bool videoAvailable, std::function<void()> quit);

} // namespace desktop
