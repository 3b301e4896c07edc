package tidyup.jvmtest.wrongsig;

import java.util.ArrayList;
import java.util.List;

/**
 * The Facebook bridge's method names, each either an instance method or one with another
 * signature: none of them may be called.
 */
public final class FacebookAdsActivity {
    public static final List<String> calls = new ArrayList<>();

    public void FacebookAdsInitialize() { calls.add("FacebookAdsInitialize"); }
    public void LoadInterstitialAd() { calls.add("LoadInterstitialAd"); }
    public static void LoadRewardedVideoAd(int kind) { calls.add("LoadRewardedVideoAd"); }
    public static boolean ShowInterstitialAd() { calls.add("ShowInterstitialAd"); return true; }
    public static void ShowRewardedVideoAd(String placement) { calls.add("ShowRewardedVideoAd"); }
    public void ShowBanner() { calls.add("ShowBanner"); }
    public static int HideBanner() { calls.add("HideBanner"); return 1; }
    public void ShowMessage() { calls.add("ShowMessage"); }
    public static long BannerHeight() { calls.add("BannerHeight"); return 90; }
    public static int BannerVisibility() { calls.add("BannerVisibility"); return 1; }
    public boolean IsRewardedLoaded() { calls.add("IsRewardedLoaded"); return true; }
    public static Boolean IsInterstitalLoaded() { calls.add("IsInterstitalLoaded"); return true; }
    public static int ISREWARDGRANT() { calls.add("ISREWARDGRANT"); return 1; }
}
