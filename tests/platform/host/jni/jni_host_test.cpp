// The JNI host backend against the recording host class in a real JVM: answers,
// skipped look-ups, throwing methods, calls from other threads, local references.
#include "tests/platform/host/jni/jvm_fixture.h"

#include "platform/base/log.h"
#include "platform/host/host_bridge.h"

#include <thread>

namespace {

using engine::Host;
using jni_test::JniTest;
using jni_test::RecordingHost;
using Calls = std::vector<std::string>;

TEST_F(JniTest, JniOnLoadKeepsTheVmAndEveryMethodIsCalledByItsName) {
    EXPECT_EQ(engine::keptJavaVm(), jni_test::testVm());
    for (const char* method : {"showRewardVideo", "showInterstitial", "rateMe", "shareApp",
                               "privacyPolicy", "closeApp"}) {
        Host::callVoid(method);
        EXPECT_EQ(RecordingHost::takeCalls(), Calls{std::string(method) + " on main"});
    }
    Host::callBool("isVideoAvailable");
    EXPECT_EQ(RecordingHost::takeCalls(), Calls{"isVideoAvailable on main"});
}

TEST_F(JniTest, TheVideoAnswerComesBackAsItIs) {
    for (const bool answer : {true, false, true}) {
        RecordingHost::setVideoAnswer(answer);
        EXPECT_EQ(Host::callBool("isVideoAvailable"), answer);
    }
}

TEST_F(JniTest, AMissingMethodOrClassIsSkippedSilentlyWithNothingPending) {
    std::vector<std::string> logged;
    const int sink = engine::addLogSink([&](const std::string& line) { logged.push_back(line); });
    engine::JniHost noClass(jni_test::testVm(), "com/sweetisles/game/NoSuchHost");
    bool answer = true;
    struct Case {
        engine::HostBackend& host;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {Host::get(), "noSuchMethod", "()V"},
        {Host::get(), "rateMe", "()Z"},           // exists, but not with this signature
        {Host::get(), "isVideoAvailable", "()V"}, // the same the other way round
        {noClass, "rateMe", "()V"},
        {noClass, "isVideoAvailable", "()Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        const bool made = std::string(c.signature) == "()Z"
                              ? c.host.callStaticBool(c.method, c.signature, answer)
                              : c.host.callStaticVoid(c.method, c.signature);
        EXPECT_FALSE(made);
        EXPECT_FALSE(jni_test::mainEnv()->ExceptionCheck());
    }
    EXPECT_TRUE(answer) << "a skipped call leaves the answer alone";
    EXPECT_FALSE(engine::Host::callBool("noSuchAnswer")) << "a missing method counts as false";
    EXPECT_TRUE(RecordingHost::takeCalls().empty());
    engine::removeLogSink(sink);
    EXPECT_TRUE(logged.empty());
    // Calls go on working after the failed look-ups.
    Host::callVoid("rateMe");
    EXPECT_EQ(RecordingHost::takeCalls(), Calls{"rateMe on main"});
}

TEST_F(JniTest, AThrowingMethodCountsAsFalseOrNoEffectAndLeavesNothingPending) {
    RecordingHost::setVideoAnswer(true);
    for (const char* method : {"isVideoAvailable", "showRewardVideo", "closeApp"}) {
        SCOPED_TRACE(method);
        RecordingHost::setThrowing(method);
        bool answer = true;
        const bool made = std::string(method) == "isVideoAvailable"
                              ? Host::get().callStaticBool(method, "()Z", answer)
                              : Host::get().callStaticVoid(method, "()V");
        EXPECT_TRUE(made) << "the method was there and was called";
        EXPECT_TRUE(std::string(method) != "isVideoAvailable" || !answer);
        EXPECT_FALSE(jni_test::mainEnv()->ExceptionCheck());
        EXPECT_EQ(RecordingHost::takeCalls(), Calls{std::string(method) + " on main"});
    }
    RecordingHost::setThrowing("");
    EXPECT_TRUE(Host::callBool("isVideoAvailable")) << "the next call is answered again";
}

TEST_F(JniTest, ACallFromAThreadWithoutAnEnvironmentAttachesItAndDetachesItAtItsEnd) {
    bool answer = false;
    std::thread worker([&] {
        RecordingHost::setVideoAnswer(true); // needs the environment threadEnv attaches
        answer = Host::callBool("isVideoAvailable");
        Host::callVoid("rateMe");
    });
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(RecordingHost::takeCalls(),
              (Calls{"isVideoAvailable on SweetIslesGame", "rateMe on SweetIslesGame"}));

    // A thread that attached itself keeps its own name and stays attached.
    JavaVM* vm = jni_test::testVm();
    bool stillAttached = false;
    std::thread own([&] {
        JNIEnv* env = nullptr;
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("HostsOwnThread"), nullptr};
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args), JNI_OK);
        Host::callVoid("shareApp");
        void* again = nullptr;
        stillAttached = vm->GetEnv(&again, JNI_VERSION_1_6) == JNI_OK && again == env;
        vm->DetachCurrentThread();
    });
    own.join();
    EXPECT_TRUE(stillAttached);
    EXPECT_EQ(RecordingHost::takeCalls(), Calls{"shareApp on HostsOwnThread"});
}

// The real VM's environment seen through a counting table: the class references the
// backend gets from FindClass minus those it deletes. (-Xcheck:jni of this JDK does not
// count local references, so the count is kept here.) Only the JNI functions the
// backend uses are routed; each passes the real environment on.
struct CountingEnv {
    static inline JNIEnv* real = nullptr;
    static inline int liveClasses = 0;
    static inline JNINativeInterface_ table{};
    static inline JNIEnv proxy{};
    static inline JNIInvokeInterface_ vmTable{};
    static inline JavaVM vm{};

    static JavaVM* install(JNIEnv* realEnv) {
        real = realEnv;
        liveClasses = 0;
        table = *realEnv->functions;
        table.FindClass = [](JNIEnv*, const char* name) {
            jclass c = real->FindClass(name);
            liveClasses += c != nullptr ? 1 : 0;
            return c;
        };
        table.DeleteLocalRef = [](JNIEnv*, jobject ref) {
            liveClasses -= ref != nullptr ? 1 : 0;
            real->DeleteLocalRef(ref);
        };
        table.GetStaticMethodID = [](JNIEnv*, jclass c, const char* n, const char* s) {
            return real->GetStaticMethodID(c, n, s);
        };
        table.CallStaticVoidMethodV = [](JNIEnv*, jclass c, jmethodID m, va_list a) {
            real->CallStaticVoidMethodV(c, m, a);
        };
        table.CallStaticBooleanMethodV = [](JNIEnv*, jclass c, jmethodID m, va_list a) {
            return real->CallStaticBooleanMethodV(c, m, a);
        };
        table.ExceptionCheck = [](JNIEnv*) { return real->ExceptionCheck(); };
        table.ExceptionClear = [](JNIEnv*) { real->ExceptionClear(); };
        proxy.functions = &table;
        vmTable = *jni_test::testVm()->functions;
        vmTable.GetEnv = [](JavaVM*, void** env, jint) {
            *env = &proxy;
            return jint(JNI_OK);
        };
        vm.functions = &vmTable;
        return &vm;
    }
};

TEST_F(JniTest, EveryCallHandsItsClassReferenceBack) {
    engine::JniHost host(CountingEnv::install(jni_test::mainEnv()));
    engine::JniHost noClass(&CountingEnv::vm, "com/sweetisles/game/NoSuchHost");
    RecordingHost::setThrowing("showInterstitial");
    bool answer = false;
    for (int i = 0; i < 50; ++i) {
        host.callStaticVoid("rateMe", "()V");
        host.callStaticVoid("showInterstitial", "()V"); // throws
        host.callStaticBool("isVideoAvailable", "()Z", answer);
        host.callStaticVoid("noSuchMethod", "()V");
        host.callStaticBool("isVideoAvailable", "()V", answer);
        noClass.callStaticVoid("rateMe", "()V");
    }
    EXPECT_EQ(CountingEnv::liveClasses, 0);
    EXPECT_EQ(RecordingHost::callCount(), 150);
}

TEST_F(JniTest, TheCheckerIsOnAndItsWarningsAreHeard) {
    // The rig itself: a JNI call made while an exception is pending is reported, and
    // the report reaches the tests instead of the terminal.
    JNIEnv* env = jni_test::mainEnv();
    jclass missing = env->FindClass("com/sweetisles/game/NoSuchHost"); // leaves one pending
    EXPECT_EQ(missing, nullptr);
    env->GetVersion(); // the checker reports this call
    env->ExceptionClear();
    const std::string printed = jni_test::takeVmOutput();
    EXPECT_NE(printed.find("WARNING"), std::string::npos) << printed;
}

} // namespace
