#include "engine/backend/web/WebSettings.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// localStorage throws where the browser forbids it (some private modes, blocked cookies).
EM_JS(char*, js_storage_read, (const char* key), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        if (v == null) return 0;
        const n = lengthBytesUTF8(v) + 1;
        const p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, js_storage_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace engine {

std::unique_ptr<UserSettings> makeLocalStorageSettings(const std::string& key,
                                                       const std::string& heading) {
    StoredTextSettings::Store store;
    store.read = [](const std::string& key) -> std::optional<std::string> {
        char* p = js_storage_read(key.c_str());
        if (!p) return std::nullopt;
        std::string v(p);
        std::free(p);
        return v;
    };
    store.write = [](const std::string& key, const std::string& value) {
        return js_storage_write(key.c_str(), value.c_str()) != 0;
    };
    return std::make_unique<StoredTextSettings>(std::move(store), key, heading);
}

}  // namespace engine
