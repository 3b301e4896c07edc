package tidyup.jvmtest.wrongsig;

import java.util.ArrayList;
import java.util.List;

/** The Unity bridge's method names with other signatures: none of them may be called. */
public final class UnityAdsJNI {
    public static final List<String> calls = new ArrayList<>();

    private UnityAdsJNI() {}

    public static void UnityAdsInitialize(String gameId) {
        calls.add("UnityAdsInitialize(" + gameId + ")");
    }

    public static int UnityAdsIsReady(String placement) {
        calls.add("UnityAdsIsReady(" + placement + ")");
        return 1;
    }

    public static void UnityAdsShow(String placement, boolean debug) {
        calls.add("UnityAdsShow(" + placement + "," + debug + ")");
    }
}
