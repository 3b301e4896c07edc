/*
 * Answers the game's Java calls from a table of handlers keyed by class and method name. The three
 * typed entry points funnel into call(), which looks the method up, checks the arguments against
 * the signature, runs the handler and writes the log line. Handlers read the readiness set and the
 * shared state at call time, and an ad they start puts up a card whose end updates that state. The
 * constructor registers the handlers, so the table is filled before the first call.
 */
#include "ads/demo/DemoAdNetwork.h"

#include "ads/demo/AdCard.h"
#include "engine/bridge/JavaSignature.h"
#include "engine/core/EventLog.h"

using engine::JavaArg;

namespace {

std::string escapeText(const std::string& text) {
    // One log line per event: a tab or line break inside an argument would split it.
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Joins the arguments with commas for the log: a string "abc" and a false become "abc,false". No
// arguments give an empty text.
std::string argumentsText(const std::vector<JavaArg>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        if (const auto* s = std::get_if<std::string>(&args[i]))
            out += escapeText(*s);
        else
            out += std::get<bool>(args[i]) ? "true" : "false";
    }
    return out;
}

}  // namespace

DemoAdNetwork::DemoAdNetwork(std::set<AdKind> ready)
    : ready_(std::move(ready)), state_(std::make_shared<State>()) {
    // The handlers capture this, so the network must stay at the same address for as long as they
    // can be called.
    actAsUnity();
    actAsFacebook();
}

DemoAdNetwork::~DemoAdNetwork() = default;

// The key holds no signature, so a class can have one handler per method name; registering the
// name again replaces the earlier one.
void DemoAdNetwork::respond(const java_api::Method& method, Run run) {
    methods_[std::string(method.cls) + "." + method.name] = {method.signature, std::move(run)};
}

// Takes effect with the next query or show, since the handlers look the kind up each time. A card
// already on screen is not affected.
void DemoAdNetwork::setReady(AdKind kind, bool ready) {
    if (ready)
        ready_.insert(kind);
    else
        ready_.erase(kind);
}

void DemoAdNetwork::setUnityRewardListener(std::function<void(const std::string&)> fn) {
    // Kept in the shared state, so a card that finishes later calls the listener set at that
    // moment, not the one set when it was shown.
    state_->unityReward = std::move(fn);
}

const DemoAdNetwork::Method* DemoAdNetwork::find(const std::string& cls, const std::string& method,
                                                 const std::string& signature) const {
    // Removal goes by the bare method name and so hides that method in both classes; its handler
    // stays in the table.
    if (removed_.count(method)) return nullptr;
    const auto it = methods_.find(cls + "." + method);
    // A known name with a different signature counts as missing, as a lookup through JNI would
    // treat it.
    return it != methods_.end() && it->second.signature == signature ? &it->second : nullptr;
}

bool DemoAdNetwork::hasStaticMethod(const std::string& cls, const std::string& method,
                                    const std::string& signature) {
    if (find(cls, method, signature)) return true;
    engine::EventLog::write("bridge-missing", cls + "." + method + "\t" + signature);
    return false;
}

bool DemoAdNetwork::call(const std::string& cls, const std::string& method,
                         const std::string& signature, const std::vector<JavaArg>& args,
                         Answer::Kind expected, Answer* answer) {
    const Method* m = find(cls, method, signature);
    const std::string name = cls + "." + method;
    if (!m) {
        engine::EventLog::write("bridge-missing", name + "\t" + signature);
        return false;
    }
    // A wrong call would be undefined behaviour on a device; here it is refused and logged.
    static constexpr char kLetters[] = {'V', 'Z', 'I'};
    // The letters are indexed by Answer::Kind, so their order must match the enum: Void is V, Bool
    // is Z, Int is I.
    switch (engine::fitSignature(signature, args, kLetters[expected])) {
        case engine::SignatureFit::WrongResult:
            engine::logError("bridge " + name + " " + signature +
                             " called for the wrong result type");
            return false;
        case engine::SignatureFit::WrongArguments:
            engine::logError("bridge " + name + " " + signature + " called with arguments (" +
                             argumentsText(args) + ")");
            return false;
        case engine::SignatureFit::Fits:
            break;
    }
    // The fields are separated by tabs and the result comes last. A query without arguments leaves
    // its field empty, so two tabs stand between "()Z" and "true".
    const std::string head = name + "\t" + signature + "\t" + argumentsText(args) + "\t";
    if (expected == Answer::Void) {
        // Logged before running: a shown message writes its own line after this one.
        engine::EventLog::write("bridge", head);
        m->run(args);
        return true;
    }
    *answer = m->run(args);
    engine::EventLog::write(
        "bridge", head + (expected == Answer::Bool ? std::string(answer->value ? "true" : "false")
                                                   : std::to_string(answer->value)));
    return true;
}

bool DemoAdNetwork::callStaticVoid(const std::string& cls, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args) {
    Answer a;
    return call(cls, method, signature, args, Answer::Void, &a);
}

bool DemoAdNetwork::callStaticBool(const std::string& cls, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args,
                                   bool* result) {
    Answer a;
    // On failure the caller's result is left untouched, so callers set a default first. A null
    // result pointer is accepted when the value is not wanted.
    if (!call(cls, method, signature, args, Answer::Bool, &a)) return false;
    if (result) *result = a.value != 0;
    return true;
}

bool DemoAdNetwork::callStaticInt(const std::string& cls, const std::string& method,
                                  const std::string& signature, const std::vector<JavaArg>& args,
                                  int* result) {
    Answer a;
    if (!call(cls, method, signature, args, Answer::Int, &a)) return false;
    if (result) *result = a.value;
    return true;
}

void DemoAdNetwork::showAd(AdKind kind, const std::string& placement) {
    // The weak handle turns false once the card is gone. A show during another ad is dropped, not
    // queued, and brings no reward of its own.
    if (card_) return;  // one ad at a time, as on a device
    // The card may outlive this network (a test installs another bridge); it then only
    // clears itself away.
    std::weak_ptr<State> state = state_;
    card_ = showAdCard(kAdSeconds, [state, kind, placement] {
        const std::shared_ptr<State> s = state.lock();
        if (!s) return;
        // Rewards are given when the card ends, not when it appears. Facebook's grant waits in a
        // flag until the game asks for it, Unity's is pushed to the listener, and interstitials do
        // neither.
        if (kind == AdKind::FacebookRewarded) s->rewardGranted = true;
        if (kind == AdKind::UnityRewarded && s->unityReward) s->unityReward(placement);
    });
}
