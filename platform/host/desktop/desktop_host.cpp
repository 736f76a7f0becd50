#include "platform/host/desktop/desktop_host.h"

#include "platform/base/log.h"
#include "platform/host/host_bridge.h"

#include <memory>
#include <string>
#include <utility>

namespace desktop {

void installDesktopHost(std::function<void()> quit) {
    auto host = std::make_unique<engine::StandInHost>();
    host->setOnCall([](const std::string& method) { engine::log("host: " + method); });
    host->setOnClose(std::move(quit));
    engine::Host::install(std::move(host));
}

} // namespace desktop
