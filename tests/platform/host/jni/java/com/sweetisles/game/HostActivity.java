// The host activity as the JNI tests see it: the seven static methods the game calls,
// each recording its call (with the calling thread's name), an answer for
// isVideoAvailable that the test sets, and a method the test may make throw.
package com.sweetisles.game;

import java.util.ArrayList;
import java.util.List;

public final class HostActivity {
    private static final List<String> calls = new ArrayList<>();
    private static boolean videoAnswer = false;
    private static String throwing = "";

    private HostActivity() {}

    private static synchronized void record(String method) {
        calls.add(method + " on " + Thread.currentThread().getName());
        if (method.equals(throwing)) {
            throw new IllegalStateException(method + " fails on purpose");
        }
    }

    public static boolean isVideoAvailable() {
        record("isVideoAvailable");
        return videoAnswer;
    }

    public static void showRewardVideo() { record("showRewardVideo"); }
    public static void showInterstitial() { record("showInterstitial"); }
    public static void rateMe() { record("rateMe"); }
    public static void shareApp() { record("shareApp"); }
    public static void privacyPolicy() { record("privacyPolicy"); }
    public static void closeApp() { record("closeApp"); }

    // --- for the test ---------------------------------------------------------------
    // The calls since the last take, one per line ("rateMe on main").
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized int callCount() { return calls.size(); }

    public static synchronized void setVideoAnswer(boolean answer) { videoAnswer = answer; }

    // The method that throws from now on ("" for none).
    public static synchronized void setThrowing(String method) { throwing = method; }
}
