// Stand-in of the Android class of this name (only what the host activity uses).
package android.net;

public abstract class Uri {
    public static Uri parse(String uriString) { return null; }
}
