#pragma once

#include "engine/core/Application.h"

class GameApp : public engine::Application {
  public:
    ~GameApp() override = default;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
