#include "engine/backend/web/WebPacks.h"

#include <emscripten.h>

#include "engine/media/AssetPacks.h"

namespace engine {

namespace {

// A page without the pack loader has every file from the start.
EM_JS(int, js_pack_ready, (const char* name),
      { return !Module.tidyupPacks || Module.tidyupPacks.ready(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, js_pack_wanted, (const char* name), {
    if (Module.tidyupPacks) Module.tidyupPacks.want(UTF8ToString(name));
});

}  // namespace

void usePagePacks() {
    AssetPacks::setReadiness(
        [](const std::string& pack) { return js_pack_ready(pack.c_str()) != 0; },
        [](const std::string& pack) { js_pack_wanted(pack.c_str()); });
}

}  // namespace engine
