/*
 * Keeps one table that pairs each ad kind with its command-line name and uses it for printing,
 * listing and parsing. A new kind needs a row here, and its name in the parser's error text, which
 * is written out by hand.
 */
#include "ads/demo/AdKinds.h"

namespace {

struct KindName {
    AdKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {AdKind::FacebookInterstitial, "fb-interstitial"},
    {AdKind::FacebookRewarded, "fb-rewarded"},
    {AdKind::UnityInterstitial, "unity-interstitial"},
    {AdKind::UnityRewarded, "unity-rewarded"},
};

}  // namespace

const char* adKindName(AdKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "?";
}

std::set<AdKind> allAdKinds() {
    std::set<AdKind> all;
    for (const KindName& k : kKindNames) all.insert(k.kind);
    return all;
}

// Splits at commas and looks each word up exactly, without trimming spaces. In
// "fb-rewarded,unity-rewarded" the comma is at 11, so the first word is characters 0 to 10 and the
// second starts at 12. Duplicates collapse in the set. "all" and "none" work only as the whole
// list, and an empty word, as after a trailing comma, is an error.
bool parseAdKinds(std::string_view list, std::set<AdKind>& out, std::string& error) {
    if (list == "all") {
        out = allAdKinds();
        return true;
    }
    if (list == "none") {
        out.clear();
        return true;
    }
    std::set<AdKind> kinds;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string_view word =
            list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        bool known = false;
        for (const KindName& k : kKindNames) {
            if (word == k.name) {
                kinds.insert(k.kind);
                known = true;
            }
        }
        if (!known) {
            error = "unknown ad kind '" + std::string(word) +
                    "' (known: fb-interstitial, fb-rewarded, unity-interstitial, "
                    "unity-rewarded, or all, or none)";
            return false;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Assigned only after the last word has passed, which keeps the caller's set intact on
    // failure.
    out = std::move(kinds);
    return true;
}
