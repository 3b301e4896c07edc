#pragma once

#include "engine/backend/Window.h"

// The entry points of the window module (libtidyup_window.so beside the executable).
inline constexpr const char* kWindowModule = "libtidyup_window.so";
using WindowAvailableFn = bool (*)();
using RunWindowFn = int (*)(engine::Application*, const engine::WindowOptions*,
                            const engine::FrameHook*);
