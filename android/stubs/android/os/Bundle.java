// Stand-in of the Android class of this name (only what the host activity uses).
package android.os;

public final class Bundle {}
