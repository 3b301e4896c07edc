#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Services of the device around the game.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual void openURL(const std::string& url) = 0;
    virtual void messageBox(const std::string& title, const std::string& text) = 0;
    virtual void endApplication() = 0;

    static Platform& instance();
    static void install(std::unique_ptr<Platform> platform);
};

// Records every request and writes it to the event log; ending stops the director.
class RecordingPlatform : public Platform {
  public:
    void openURL(const std::string& url) override;
    void messageBox(const std::string& title, const std::string& text) override;
    void endApplication() override;

    std::vector<std::string> urls;
    std::vector<std::pair<std::string, std::string>> messages;
    int quits = 0;
};

}  // namespace engine
