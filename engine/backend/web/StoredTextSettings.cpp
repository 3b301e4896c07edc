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
        corrupt_ = true;
        logError("stored settings corrupt at line " + std::to_string(badLine) +
                 ", using defaults: " + key_);
        return;
    }
    values_ = std::move(read);
}

void StoredTextSettings::flush() {
    if (corrupt_ && store_.move(key_, key_ + ".bad")) corrupt_ = false;
    // Corrupt text that could not be kept aside is not replaced: it may be all there is.
    if (corrupt_) {
        logError("settings not saved, cannot keep the corrupt text as " + key_ + ".bad");
        return;
    }
    if (!store_.write(key_, formatSettingsText(values_, heading_)))
        logError("settings not saved: " + key_);
}

}  // namespace engine
