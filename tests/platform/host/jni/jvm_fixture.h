// A real JVM for the JNI tests, started once per process through the invocation API
// with -Xcheck:jni, with the recording host class on its class path. Everything the VM
// prints (the checker's warnings among it) is kept so a test can fail on a warning.
#pragma once

#include "platform/host/jni/jni_host.h"

#include <jni.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace jni_test {

inline std::mutex& vmOutputMutex() {
    static std::mutex m;
    return m;
}

inline std::string& vmOutput() {
    static std::string out;
    return out;
}

// The VM's own printing goes here instead of to the terminal.
inline jint JNICALL keepVmOutput(FILE* /*stream*/, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(vmOutputMutex());
    vmOutput() += buffer;
    return n;
}

// What the VM printed since the last take.
inline std::string takeVmOutput() {
    std::lock_guard<std::mutex> lock(vmOutputMutex());
    std::string out;
    out.swap(vmOutput());
    return out;
}

// The process's JVM, created on first use on the calling (main) thread; nullptr with a
// test failure when it cannot start.
inline JavaVM* testVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + ISLES_JNI_TEST_CLASSES;
        std::vector<JavaVMOption> options{
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            ADD_FAILURE() << "the JVM did not start:\n" << takeVmOutput();
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

inline JNIEnv* mainEnv() {
    return engine::threadEnv(testVm());
}

// Calls a static method of the recording host class from the test's side, checking
// for an exception after every JNI call as the checker wants.
class RecordingHost {
    struct Method {
        JNIEnv* env;
        jclass cls;
        jmethodID id;
    };
    static Method find(const char* name, const char* signature) {
        JNIEnv* env = mainEnv();
        jclass cls = env->FindClass(engine::kHostActivityClass);
        const bool noClass = env->ExceptionCheck() == JNI_TRUE;
        jmethodID id = noClass ? nullptr : env->GetStaticMethodID(cls, name, signature);
        if (env->ExceptionCheck() == JNI_TRUE) {
            env->ExceptionDescribe(); // the recording class is broken: say how
            ADD_FAILURE() << "the recording host class lacks " << name << signature;
        }
        return {env, cls, id};
    }
    static void done(const Method& m) {
        if (m.env->ExceptionCheck() == JNI_TRUE) {
            m.env->ExceptionDescribe();
            ADD_FAILURE() << "the recording host class threw";
        }
        m.env->DeleteLocalRef(m.cls);
    }

public:
    // The calls since the last take, e.g. "rateMe on main".
    static std::vector<std::string> takeCalls() {
        const Method m = find("takeCalls", "()Ljava/lang/String;");
        std::vector<std::string> out;
        auto text = static_cast<jstring>(m.env->CallStaticObjectMethod(m.cls, m.id));
        if (m.env->ExceptionCheck() == JNI_FALSE && text != nullptr) {
            const char* chars = m.env->GetStringUTFChars(text, nullptr);
            std::istringstream lines(chars);
            for (std::string line; std::getline(lines, line);) {
                out.push_back(line);
            }
            m.env->ReleaseStringUTFChars(text, chars);
            m.env->DeleteLocalRef(text);
        }
        done(m);
        return out;
    }
    static int callCount() {
        const Method m = find("callCount", "()I");
        const jint n = m.env->CallStaticIntMethod(m.cls, m.id);
        done(m);
        return int(n);
    }
    static void setVideoAnswer(bool answer) {
        const Method m = find("setVideoAnswer", "(Z)V");
        m.env->CallStaticVoidMethod(m.cls, m.id, answer ? JNI_TRUE : JNI_FALSE);
        done(m);
    }
    static void setThrowing(const std::string& method) {
        const Method m = find("setThrowing", "(Ljava/lang/String;)V");
        jstring name = m.env->NewStringUTF(method.c_str());
        m.env->CallStaticVoidMethod(m.cls, m.id, name);
        m.env->DeleteLocalRef(name);
        done(m);
    }
};

// The JNI backend installed the way the phone installs it (the VM's JNI_OnLoad), an
// empty call record and a quiet VM.
inline void installJniHost() {
    ASSERT_NE(testVm(), nullptr);
    ASSERT_EQ(JNI_OnLoad(testVm(), nullptr), JNI_VERSION_1_6);
    RecordingHost::setVideoAnswer(false);
    RecordingHost::setThrowing("");
    RecordingHost::takeCalls();
    takeVmOutput();
}

// Fails when the VM warned or a Java exception is left pending.
inline void expectVmQuiet() {
    if (JNIEnv* env = mainEnv()) {
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }
    const std::string printed = takeVmOutput();
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << "the JVM warned:\n" << printed;
}

class JniTest : public ::testing::Test {
protected:
    void SetUp() override { installJniHost(); }
    void TearDown() override {
        expectVmQuiet();
        engine::Host::install(nullptr);
    }
};

} // namespace jni_test
