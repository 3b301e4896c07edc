#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/Platform.h"
#include "engine/core/EventLog.h"
#include "engine/director/Director.h"

namespace engine {

namespace {
// Created at first use, so it does not depend on the order in which static objects are
// initialised.
std::unique_ptr<JavaBridge>& bridge() {
    static std::unique_ptr<JavaBridge> b = std::make_unique<NoJavaBridge>();
    return b;
}
std::unique_ptr<Platform>& platform() {
    static std::unique_ptr<Platform> p = std::make_unique<RecordingPlatform>();
    return p;
}
}  // namespace

JavaBridge& JavaBridge::instance() {
    return *bridge();
}
void JavaBridge::install(std::unique_ptr<JavaBridge> b) {
    // A null argument brings the default back, so instance() has an object to return. The previous
    // bridge is destroyed here, and references to it must not be kept.
    bridge() = b ? std::move(b) : std::make_unique<NoJavaBridge>();
}

Platform& Platform::instance() {
    return *platform();
}
void Platform::install(std::unique_ptr<Platform> p) {
    platform() = p ? std::move(p) : std::make_unique<RecordingPlatform>();
}

// Keeps the request in a list as well as in the log, and opens nothing.
void RecordingPlatform::openURL(const std::string& url) {
    urls.push_back(url);
    EventLog::write("platform", "url " + url);
}

void RecordingPlatform::messageBox(const std::string& title, const std::string& text) {
    messages.emplace_back(title, text);
    EventLog::write("platform", "message " + title + "\t" + text);
}

void RecordingPlatform::endApplication() {
    ++quits;
    EventLog::write("platform", "quit");
    Director::instance().end();
}

}  // namespace engine

#include "engine/bridge/AndroidLog.h"

namespace engine {

namespace {
std::function<void(int, const std::string&, const std::string&)>& logSink() {
    static std::function<void(int, const std::string&, const std::string&)> s;
    return s;
}
}  // namespace

void setAndroidLogSink(std::function<void(int, const std::string&, const std::string&)> sink) {
    logSink() = std::move(sink);
}

void androidLog(int priority, const std::string& tag, const std::string& text) {
    // With no sink set, or an empty one, the line goes to the event log and the priority is
    // dropped.
    if (logSink())
        logSink()(priority, tag, text);
    else
        EventLog::write("android-log", tag + "\t" + text);
}

}  // namespace engine
