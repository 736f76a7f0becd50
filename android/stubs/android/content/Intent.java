// Stand-in of the Android class of this name (only what the host activity uses).
package android.content;

import android.net.Uri;

public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    public Intent(String action) {}

    public Intent(String action, Uri uri) {}

    public Intent setType(String type) { return this; }

    public Intent putExtra(String name, String value) { return this; }

    public static Intent createChooser(Intent target, CharSequence title) { return target; }
}
