// The JNI host backend: look up, call, clear what Java threw, release the class.
#include "platform/host/jni/jni_host.h"

#include "platform/base/log.h"

#include <atomic>
#include <memory>
#include <utility>

namespace engine {

namespace {

std::atomic<JavaVM*> gKeptVm{nullptr};

// Detaches the thread at its end when threadEnv attached it; a thread Java made (or
// that attached itself) is left as it was.
class ThreadAttachment {
public:
    ~ThreadAttachment() {
        if (vm_ != nullptr) {
            vm_->DetachCurrentThread();
        }
    }
    void attachedTo(JavaVM* vm) { vm_ = vm; }

private:
    JavaVM* vm_ = nullptr;
};

thread_local ThreadAttachment tAttachment;

// Clears a pending exception; true when there was one.
bool clearPending(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_FALSE) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

} // namespace

JavaVM* keptJavaVm() {
    return gKeptVm.load();
}

JNIEnv* threadEnv(JavaVM* vm) {
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (got != JNI_EDETACHED) {
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("SweetIslesGame"), nullptr};
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) {
        return nullptr;
    }
    tAttachment.attachedTo(vm);
    return static_cast<JNIEnv*>(env);
}

JniHost::JniHost(JavaVM* vm, std::string className) : vm_(vm), className_(std::move(className)) {}

JniHost::Target JniHost::lookUp(const std::string& method, const std::string& signature) const {
    Target t;
    t.env = threadEnv(vm_);
    if (t.env == nullptr) {
        return t;
    }
    // Every JNI call that may throw is checked before the next: a failed look-up
    // leaves NoClassDefFoundError or NoSuchMethodError pending, and the call is skipped.
    t.cls = t.env->FindClass(className_.c_str());
    if (clearPending(t.env) || t.cls == nullptr) {
        if (t.cls != nullptr) {
            t.env->DeleteLocalRef(t.cls);
        }
        t.cls = nullptr;
        return t;
    }
    t.method = t.env->GetStaticMethodID(t.cls, method.c_str(), signature.c_str());
    if (clearPending(t.env) || t.method == nullptr) {
        t.env->DeleteLocalRef(t.cls);
        t.cls = nullptr;
        t.method = nullptr;
    }
    return t;
}

bool JniHost::callStaticVoid(const std::string& method, const std::string& signature) {
    const Target t = lookUp(method, signature);
    if (t.method == nullptr) {
        return false;
    }
    t.env->CallStaticVoidMethod(t.cls, t.method);
    if (clearPending(t.env)) {
        log("host: " + method + " threw in Java; it had no effect");
    }
    t.env->DeleteLocalRef(t.cls);
    return true;
}

bool JniHost::callStaticBool(const std::string& method, const std::string& signature,
                             bool& result) {
    const Target t = lookUp(method, signature);
    if (t.method == nullptr) {
        return false;
    }
    const jboolean answer = t.env->CallStaticBooleanMethod(t.cls, t.method);
    if (clearPending(t.env)) {
        log("host: " + method + " threw in Java; counted as false");
        result = false;
    } else {
        result = answer == JNI_TRUE;
    }
    t.env->DeleteLocalRef(t.cls);
    return true;
}

} // namespace engine

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::gKeptVm.store(vm);
    engine::Host::install(std::make_unique<engine::JniHost>(vm));
    return JNI_VERSION_1_6;
}
