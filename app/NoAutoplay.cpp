#include "app/InputDriver.h"

// Linked while the build has no autoplay player.
std::unique_ptr<InputDriver> makeAutoplayDriver(const Options&) {
    return nullptr;
}
