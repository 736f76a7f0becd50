// The phone's host activity. The game's native library calls its seven static methods
// over JNI (by these names and signatures, with no arguments) and relies only on what
// they return; nothing here calls back into the game. Each method is the one place
// where a phone service is wired in: advertisements, rewarded video, rating, sharing,
// the privacy policy and closing the app.
package com.sweetisles.game;

import android.app.Activity;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;

public class HostActivity extends Activity {
    // The web addresses the buttons open; the store page is built from the package.
    private static final String STORE_PAGE = "https://play.google.com/store/apps/details?id=";
    private static final String PRIVACY_POLICY = "https://sweetisles.example/privacy";

    // The running activity; the static calls act on it (null before onCreate).
    private static volatile HostActivity current;
    // Set by the rewarded-video network's "loaded" callback, cleared when shown.
    private static volatile boolean rewardedVideoLoaded;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        System.loadLibrary("sweetisles"); // JNI_OnLoad makes this class the game's host
        // Advertising: start the network's SDK here and begin loading the first
        // interstitial and rewarded video; their "loaded" callbacks set the flags.
    }

    @Override
    protected void onDestroy() {
        if (current == this) {
            current = null;
        }
        super.onDestroy();
    }

    // Asked when the moves run out: true only when a rewarded video can be shown now.
    // The game then offers five more moves for watching it.
    public static boolean isVideoAvailable() {
        return current != null && rewardedVideoLoaded;
    }

    // The player accepted the offer. The game grants the moves as soon as this returns,
    // so show the video and return; load the next one when it has been watched.
    public static void showRewardVideo() {
        final HostActivity activity = current;
        if (activity == null) {
            return;
        }
        rewardedVideoLoaded = false;
        activity.runOnUiThread(() -> {
            // Rewarded video: show the loaded video with the network's SDK here.
        });
    }

    // A result panel was left (from level 6 on): show an interstitial when one is loaded.
    public static void showInterstitial() {
        final HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(() -> {
            // Interstitial advertisement: show the loaded one here and load the next.
        });
    }

    // The world map's rate button: the game's page in the store.
    public static void rateMe() {
        final HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(() -> activity.startActivity(new Intent(
            Intent.ACTION_VIEW, Uri.parse(STORE_PAGE + activity.getPackageName()))));
    }

    // The world map's share button: the phone's share sheet with a link to the game.
    public static void shareApp() {
        final HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(() -> {
            final Intent send = new Intent(Intent.ACTION_SEND)
                                    .setType("text/plain")
                                    .putExtra(Intent.EXTRA_TEXT,
                                              "Sweet Isles: " + STORE_PAGE
                                                  + activity.getPackageName());
            activity.startActivity(Intent.createChooser(send, "Share Sweet Isles"));
        });
    }

    // The world map's privacy button: the privacy policy in the browser.
    public static void privacyPolicy() {
        final HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(() -> activity.startActivity(
            new Intent(Intent.ACTION_VIEW, Uri.parse(PRIVACY_POLICY))));
    }

    // The back key on the world map: close the app.
    public static void closeApp() {
        final HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(activity::finishAffinity);
    }
}
