// The installed host backend (the stand-in until a platform installs its own) and the
// stand-in host itself.
#include "platform/host/host_bridge.h"

#include <utility>

namespace engine {

namespace {

// The static is built on first use, so install works even when it runs before this file's other
// code. The reference lets install swap the pointer in place.
std::unique_ptr<HostBackend>& backend() {
    static std::unique_ptr<HostBackend> installed = std::make_unique<StandInHost>();
    return installed;
}

std::function<void(const std::string&)>& observer() {
    static std::function<void(const std::string&)> heard;
    return heard;
}

void notify(const std::string& method) {
    if (observer()) {
        observer()(method);
    }
}

} // namespace

HostBackend& Host::get() {
    return *backend();
}

void Host::install(std::unique_ptr<HostBackend> replacement) {
    backend() = replacement ? std::move(replacement) : std::make_unique<StandInHost>();
}

void Host::setObserver(std::function<void(const std::string&)> heard) {
    observer() = std::move(heard);
}

void Host::callVoid(const std::string& method) {
    notify(method);
    get().callStaticVoid(method, "()V");
}

bool Host::callBool(const std::string& method) {
    notify(method);
    bool result = false;
    // Both parts must hold: the method was found and it answered true.
    return get().callStaticBool(method, "()Z", result) && result;
}

bool StandInHost::callStaticVoid(const std::string& method, const std::string& signature) {
    if (signature != "()V") {
        return false; // no such method on the host: the call is skipped
    }
    calls_.push_back(method);
    if (onCall_) {
        onCall_(method);
    }
    if (method == "closeApp" && onClose_) {
        onClose_();
    }
    return true;
}

bool StandInHost::callStaticBool(const std::string& method, const std::string& signature,
                                 bool& result) {
    if (signature != "()Z") {
        return false;
    }
    calls_.push_back(method);
    if (onCall_) {
        onCall_(method);
    }
    // Other "()Z" names are also recorded and return true as found, but their answer is false.
    result = method == "isVideoAvailable" && videoAvailable_;
    return true;
}

} // namespace engine
