#pragma once

#include "engine/core/Application.h"

class GameApp : public engine::Application {
  public:
    // The game's name as windows and pages show it, the folder of its stored settings and
    // the comment their text starts with.
    static constexpr const char* kName = "Tidy Up!";
    static constexpr const char* kSettingsFolder = "tidyup";
    static constexpr const char* kSettingsHeading = "Tidy Up! settings";

    // Fills the router with the game's scenes; the program that assembles the game knows them.
    using RouteWiring = void (*)();
    explicit GameApp(RouteWiring registerRoutes) : registerRoutes_(registerRoutes) {}
    ~GameApp() override = default;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

  private:
    RouteWiring registerRoutes_;
};
