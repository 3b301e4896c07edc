#include "engine/backend/web/WebSettings.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/media/InputFile.h"

// localStorage throws where the browser forbids it (some private modes, blocked cookies).
// Its values are JavaScript strings: they cross to the game as UTF-8 of a given length, NULs
// and all. One that is no text (a lone surrogate) crosses as a NUL, which the codec calls
// corrupt; what it was stays in the store, for move below to set aside untouched.
EM_JS(char*, js_storage_read, (const char* key, int maxBytes, int* length), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        if (v == null) return 0;
        // Beyond the bound it is corrupt, whatever follows: no need to bring it all over.
        const cut = v.length > maxBytes ? v.slice(0, maxBytes + 1) : v;
        let bytes = new TextEncoder().encode(cut);
        if (new TextDecoder('utf-8', {ignoreBOM : true}).decode(bytes) != cut)
            bytes = new Uint8Array(1);
        const p = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, p);
        HEAP32[length >> 2] = bytes.length;
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, js_storage_write, (const char* key, const char* value, int length), {
    try {
        window.localStorage.setItem(
            UTF8ToString(key), new TextDecoder().decode(HEAPU8.subarray(value, value + length)));
        return 1;
    } catch (e) {
        return 0;
    }
});

// A copy first; where the store is too full for two, the value moves: it needs room once.
EM_JS(int, js_storage_move, (const char* key, const char* to), {
    try {
        const s = window.localStorage;
        const from = UTF8ToString(key);
        const dest = UTF8ToString(to);
        const v = s.getItem(from);
        if (v == null) return 1;
        try {
            s.setItem(dest, v);
            return 1;
        } catch (full) {
            s.removeItem(from);
            try {
                s.setItem(dest, v);
                return 1;
            } catch (stillFull) {
                s.setItem(from, v);
                return 0;
            }
        }
    } catch (e) {
        return 0;
    }
});

namespace engine {

std::unique_ptr<UserSettings> makeLocalStorageSettings(const std::string& key,
                                                       const std::string& heading) {
    StoredTextSettings::Store store;
    store.read = [](const std::string& key) -> std::optional<std::string> {
        int length = 0;
        char* p = js_storage_read(key.c_str(), static_cast<int>(kSettingsFileBytes), &length);
        if (!p) return std::nullopt;
        std::string v(p, static_cast<size_t>(length));
        std::free(p);
        return v;
    };
    store.write = [](const std::string& key, const std::string& value) {
        return js_storage_write(key.c_str(), value.data(), static_cast<int>(value.size())) != 0;
    };
    store.move = [](const std::string& key, const std::string& to) {
        return js_storage_move(key.c_str(), to.c_str()) != 0;
    };
    return std::make_unique<StoredTextSettings>(std::move(store), key, heading);
}

}  // namespace engine
