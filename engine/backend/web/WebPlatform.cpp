#include "engine/backend/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include "engine/core/EventLog.h"
#include "engine/director/Director.h"

EM_JS(void, js_open_url, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, js_message, (const char* title, const char* text),
      { Module.tidyupPage.message(UTF8ToString(title), UTF8ToString(text)); });

namespace engine {

void WebPlatform::openURL(const std::string& url) {
    // Only web pages: another scheme (javascript:, data:) would run inside the game's page.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        logError("not a web address, not opened: " + url);
        return;
    }
    EventLog::write("platform", "open " + url);
    js_open_url(url.c_str());
}

void WebPlatform::messageBox(const std::string& title, const std::string& text) {
    EventLog::write("platform", "message " + title + ": " + text);
    js_message(title.c_str(), text.c_str());
}

void WebPlatform::endApplication() {
    EventLog::write("platform", "end");
    // Only marks the game as ended; the frame loop sees that on its next callback, stops itself
    // and tells the page.
    Director::instance().end();
}

}  // namespace engine
