// The three host calls the gameplay makes: is a rewarded video ready, show it, and
// the interstitial advert requested on the way out of a result panel.
#include "game/levelend/level_end.h"

#include "game/core/game_scene.h"
#include "platform/base/log.h"
#include "platform/host/host_bridge.h"

namespace {

// Levels below this are the tutorial stretch: no adverts there.
constexpr int kFirstLevelWithAdverts = 6;

} // namespace

bool LevelEnd::isVideoAvailable() {
    engine::logDebug("Rewarded video: asking the host whether one is ready");
    // A method the host lacks counts as "no video".
    const bool available = engine::Host::callBool("isVideoAvailable");
    engine::logDebug(std::string("Rewarded video: the host answered ") +
                     (available ? "yes" : "no"));
    return available;
}

void LevelEnd::watchRewardVideo() {
    // Nothing is awaited: the continue is granted as soon as the call returns.
    engine::Host::callVoid("showRewardVideo");
}

void LevelEnd::requestInterstitial() {
    if (scene_.levelNumber() < kFirstLevelWithAdverts) {
        return;
    }
    engine::logDebug("Interstitial advert: asking the host to show one");
    engine::Host::callVoid("showInterstitial");
}
