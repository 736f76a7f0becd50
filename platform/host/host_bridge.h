// Calls from the game to the host application (adverts, rewarded videos, rating,
// sharing, privacy policy, quit): static methods looked up by name and signature. On a
// phone the JNI backend makes them; on the desktop and headless a stand-in answers
// and records them. A method that cannot be looked up is skipped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostBackend {
public:
    virtual ~HostBackend() = default;
    // false when the method does not exist (the call is skipped).
    virtual bool callStaticVoid(const std::string& method, const std::string& signature) = 0;
    // Writes the result into `result`; false when the method does not exist.
    virtual bool callStaticBool(const std::string& method, const std::string& signature,
                                bool& result) = 0;
};

class Host {
public:
    static HostBackend& get();
    static void install(std::unique_ptr<HostBackend> backend);
    // Convenience: "()V" call; skipped silently when missing.
    static void callVoid(const std::string& method);
    // Convenience: "()Z" call; a missing method counts as false.
    static bool callBool(const std::string& method);
    // Hears every call made through callVoid and callBool, whichever backend is
    // installed (the runner lists them among its events); nullptr stops it.
    static void setObserver(std::function<void(const std::string&)> observer);
};

// The stand-in host of desktop and headless runs: records each call; answers
// "isVideoAvailable" with a settable value; "closeApp" runs a settable hook.
class StandInHost : public HostBackend {
public:
    bool callStaticVoid(const std::string& method, const std::string& signature) override;
    bool callStaticBool(const std::string& method, const std::string& signature,
                        bool& result) override;
    void setVideoAvailable(bool v) { videoAvailable_ = v; }
    void setOnClose(std::function<void()> f) { onClose_ = std::move(f); }
    void setOnCall(std::function<void(const std::string&)> f) { onCall_ = std::move(f); }
    // Every method called so far, in order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
    bool videoAvailable_ = false;
    std::function<void()> onClose_;
    std::function<void(const std::string&)> onCall_;
};

} // namespace engine
