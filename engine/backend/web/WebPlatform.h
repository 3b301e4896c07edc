#pragma once

#include "engine/bridge/Platform.h"

namespace engine {

// The page around the game: a new tab for web addresses, a card for messages, and on
// quitting a goodbye card (a script cannot close the tab it was not opened by).
class WebPlatform : public Platform {
  public:
    void openURL(const std::string& url) override;
    void messageBox(const std::string& title, const std::string& text) override;
    void endApplication() override;
};

}  // namespace engine
