#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <deque>
#include <string>

#include "engine/bridge/Platform.h"

namespace engine {

// A message shown as a small card over the game for a few seconds. The game goes on behind
// it; a tap on the card closes it early. Messages that arrive meanwhile wait their turn.
class MessageCard {
  public:
    static constexpr float kShowSeconds = 4;
    static constexpr size_t kMaxWaiting = 8;  // the one shown included

    explicit MessageCard(SDL_Renderer* renderer);
    ~MessageCard();
    MessageCard(const MessageCard&) = delete;
    MessageCard& operator=(const MessageCard&) = delete;

    void show(const std::string& title, const std::string& text);
    void update(float seconds);
    // Draws over whatever the renderer holds, sized for its output.
    void draw();
    bool isShowing() const { return !queue_.empty(); }
    const std::string& title() const;
    // True (and the card closes) when the output pixel (x, y) is on the card.
    bool tapAt(float x, float y);

  private:
    struct Message {
        std::string title, text;
        float age = 0;
    };
    // Lays out and renders the front message for an output of this size.
    void prepare(int width, int height);
    void releaseTexture();

    SDL_Renderer* renderer_;
    TTF_Font* titleFont_ = nullptr;
    TTF_Font* textFont_ = nullptr;
    std::deque<Message> queue_;
    // The front message's rendered text and where the card sits, for one output size.
    SDL_Texture* texture_ = nullptr;
    int preparedWidth_ = 0, preparedHeight_ = 0;
    SDL_FRect card_{};
};

// The desktop's services: the browser for web addresses, the in-window card for messages,
// and quitting. Each request is also logged as the recorder logs it.
class DesktopPlatform : public Platform {
  public:
    explicit DesktopPlatform(MessageCard& card) : card_(card) {}
    void openURL(const std::string& url) override;
    void messageBox(const std::string& title, const std::string& text) override;
    void endApplication() override;

  private:
    MessageCard& card_;
};

}  // namespace engine
