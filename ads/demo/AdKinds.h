#pragma once

#include <set>
#include <string>
#include <string_view>

// The ads the demo network can have ready, as the command line's --ads names them.
enum class AdKind { FacebookInterstitial, FacebookRewarded, UnityInterstitial, UnityRewarded };

// "fb-interstitial", "fb-rewarded", "unity-interstitial", "unity-rewarded".
const char* adKindName(AdKind kind);
std::set<AdKind> allAdKinds();
// A comma list of kind names, or "all", or "none". On failure `error` says which word is
// wrong and `out` is left as it was.
bool parseAdKinds(std::string_view list, std::set<AdKind>& out, std::string& error);
