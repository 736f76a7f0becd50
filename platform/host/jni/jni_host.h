// The phone's host backend: each host call is a static method of the host activity
// class, looked up by name and signature and called over JNI on the calling thread.
// JNI_OnLoad keeps the Java VM and installs this backend.
#pragma once

#include "platform/host/host_bridge.h"

#include <jni.h>

#include <string>

namespace engine {

// JNI name of the Java class whose static methods serve the host calls.
inline constexpr const char* kHostActivityClass = "com/sweetisles/game/HostActivity";

class JniHost : public HostBackend {
public:
    // Calls go to the static methods of `className` in `vm`.
    explicit JniHost(JavaVM* vm, std::string className = kHostActivityClass);

    // Both return false, leaving no Java exception pending, when the class or the
    // method cannot be looked up. A method that throws counts as made, with no effect
    // (and, for a "()Z" method, the answer false).
    bool callStaticVoid(const std::string& method, const std::string& signature) override;
    bool callStaticBool(const std::string& method, const std::string& signature,
                        bool& result) override;

private:
    // What a lookup found; `cls` is a local reference the call must release.
    struct Target {
        JNIEnv* env = nullptr;
        jclass cls = nullptr;
        jmethodID method = nullptr;
    };
    Target lookUp(const std::string& method, const std::string& signature) const;

    JavaVM* vm_;
    std::string className_;
};

// The VM that JNI_OnLoad kept; nullptr before the library was loaded by Java.
JavaVM* keptJavaVm();

// The calling thread's JNI environment, attaching the thread to `vm` when it has none;
// a thread attached here is detached again when it ends. nullptr when attaching fails.
JNIEnv* threadEnv(JavaVM* vm);

} // namespace engine

// Called by the VM when Java loads the game's library: keeps the VM and makes the
// JNI backend the game's host.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
