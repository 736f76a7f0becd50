// Stand-in of the Android class of this name: only the members the host activity
// uses, so it compiles off the phone. The real one comes with the Android SDK.
package android.app;

import android.content.Intent;
import android.os.Bundle;

public class Activity {
    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public void runOnUiThread(Runnable action) { action.run(); }

    public void startActivity(Intent intent) {}

    public String getPackageName() { return ""; }

    public void finishAffinity() {}
}
