// Finding a button by name in the running scene.
#include "sim/press_targets.h"

#include "menus/island_page_view.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"

#include <array>
#include <string_view>

namespace sim {

namespace {

// Script names of the buttons whose nodes carry another name.
struct Alias {
    std::string_view name;
    std::string_view nodeName;
};
constexpr std::array kAliases{
    Alias{"watch", "watchvideo"},       Alias{"close", "vdclose"},
    Alias{"home", "target_home.png"},   Alias{"next", "target_next.png"},
    Alias{"retry", "target_retry.png"},
};

engine::Scene* shownScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* fade = scene != nullptr ? scene->asFade() : nullptr) {
        scene = fade->getInScene();
    }
    return scene;
}

// The first visible node of that name, depth first, the scene's last-drawn children
// first (what lies on top is what a finger would press).
const engine::Node* findVisible(const engine::Node* node, const std::string& name) {
    if (node == nullptr || !node->isVisible()) {
        return nullptr;
    }
    if (node->getName() == name) {
        return node;
    }
    const std::vector<engine::Node*> children = node->childrenInDrawOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const engine::Node* found = findVisible(*it, name)) {
            return found;
        }
    }
    return nullptr;
}

// The world map's settings menu: its buttons are members, not named nodes.
const engine::Node* settingsButton(const engine::Scene* scene, const std::string& name) {
    for (const engine::Node* child : scene->getChildren()) {
        const auto* map = dynamic_cast<const IslandPageView*>(child);
        if (map == nullptr) {
            continue;
        }
        if (name == "settings") {
            return map->settingsButton;
        }
        if (name == "sound") {
            return map->soundButton;
        }
        if (name == "rate") {
            return map->rateButton;
        }
        if (name == "share") {
            return map->shareButton;
        }
        if (name == "privacy") {
            return map->privacyButton;
        }
    }
    return nullptr;
}

} // namespace

std::optional<engine::Vec2> pressPoint(const std::string& name) {
    const engine::Scene* scene = shownScene();
    if (scene == nullptr) {
        return std::nullopt;
    }
    std::string nodeName = name;
    for (const Alias& a : kAliases) {
        if (a.name == name) {
            nodeName = std::string(a.nodeName);
        }
    }
    const engine::Node* node = settingsButton(scene, name);
    if (node == nullptr) {
        node = findVisible(scene, nodeName);
    }
    if (node == nullptr) {
        return std::nullopt;
    }
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2.0f, s.height / 2.0f});
}

const char* pressNames() {
    return "watch, close (the continue offer); home, next, retry (the result panels); "
           "settings, sound, rate, share, privacy (the world map); or a node's name";
}

} // namespace sim
