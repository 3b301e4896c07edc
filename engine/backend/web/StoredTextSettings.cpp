#include "engine/backend/web/WebSettings.h"
#include "engine/core/EventLog.h"

namespace engine {

StoredTextSettings::StoredTextSettings(Store store, std::string key, std::string heading)
    : store_(std::move(store)), key_(std::move(key)), heading_(std::move(heading)) {
    const std::optional<std::string> text = store_.read(key_);
    if (!text) return;
    Values read;
    int badLine = 0;
    if (!parseSettingsText(*text, read, badLine)) {
        corruptText_ = *text;
        logError("stored settings corrupt at line " + std::to_string(badLine) +
                 ", using defaults: " + key_);
        return;
    }
    values_ = std::move(read);
}

void StoredTextSettings::flush() {
    if (corruptText_) {
        if (!store_.write(key_ + ".bad", *corruptText_))
            logError("stored settings: cannot keep the corrupt copy of " + key_);
        corruptText_.reset();
    }
    if (!store_.write(key_, formatSettingsText(values_, heading_)))
        logError("settings not saved: " + key_);
}

}  // namespace engine
