#include "engine/backend/sdl/DesktopPlatform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

// A rounded, friendly face first; any plain sans if it is missing.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Each call opens a handle of its own, because the size belongs to the handle and title and text
// use different ones. The size given here is replaced in prepare before anything is rendered.
TTF_Font* openFont() {
    for (const char* path : kFontFiles)
        if (TTF_Font* f = TTF_OpenFont(path, 24)) return f;
    logError("no font for message cards (install fonts-comic-neue)");
    return nullptr;
}

// A filled rectangle with rounded corners, as a triangle fan around its centre.
void fillRoundedRect(SDL_Renderer* renderer, const SDL_FRect& r, float radius, SDL_Color color) {
    constexpr int kCornerSteps = 8;
    // A radius over half a side would make the corner arcs cross: 26 on a rectangle 30 high
    // becomes 15.
    radius = std::min({radius, r.w / 2, r.h / 2});
    // Listed by growing angle, a quarter turn each from the top right, so the rim runs round
    // without crossing itself.
    const SDL_FPoint corners[4] = {{r.x + r.w - radius, r.y + radius},
                                   {r.x + radius, r.y + radius},
                                   {r.x + radius, r.y + r.h - radius},
                                   {r.x + r.w - radius, r.y + r.h - radius}};
    std::vector<SDL_FPoint> rim;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCornerSteps; ++i) {
            // Corner 1, step 4 gives (1 + 0.5) * 90 = 135 degrees, the middle of the top left arc.
            // The sine is subtracted below because y grows downwards.
            const float a = (static_cast<float>(c) + static_cast<float>(i) / kCornerSteps) *
                            std::numbers::pi_v<float> / 2;
            rim.push_back(
                {corners[c].x + radius * std::cos(a), corners[c].y - radius * std::sin(a)});
        }
    }
    const SDL_Vertex centre{{r.x + r.w / 2, r.y + r.h / 2}, color, {0, 0}};
    std::vector<SDL_Vertex> v;
    for (size_t i = 0; i < rim.size(); ++i) {
        const SDL_FPoint& a = rim[i];
        // The modulo joins the last rim point to the first; 4 corners of 9 points make 36
        // triangles, 108 vertices.
        const SDL_FPoint& b = rim[(i + 1) % rim.size()];
        v.push_back(centre);
        v.push_back({a, color, {0, 0}});
        v.push_back({b, color, {0, 0}});
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

SDL_Surface* renderLine(TTF_Font* font, const std::string& text, SDL_Color color, int wrap) {
    // Null stands for nothing to show, which prepare leaves out of the height; otherwise the
    // caller frees the surface.
    if (!font || text.empty()) return nullptr;
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrap));
}

}  // namespace

MessageCard::MessageCard(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        logError(std::string("no text for message cards: ") + TTF_GetError());
        return;
    }
    titleFont_ = openFont();
    // Tried only after the title's font opened, so missing fonts are logged once.
    textFont_ = titleFont_ ? openFont() : nullptr;
    for (TTF_Font* f : {titleFont_, textFont_})
        if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
}

MessageCard::~MessageCard() {
    // The fonts must be closed before TTF_Quit, and the texture needs its renderer still alive, so
    // the card has to go before the renderer.
    releaseTexture();
    if (titleFont_) TTF_CloseFont(titleFont_);
    if (textFont_) TTF_CloseFont(textFont_);
    if (TTF_WasInit()) TTF_Quit();
}

const std::string& MessageCard::title() const {
    // Static, so the reference returned for an empty queue stays valid. A reference to a shown
    // title lasts only until that message leaves the queue.
    static const std::string none;
    return queue_.empty() ? none : queue_.front().title;
}

void MessageCard::show(const std::string& title, const std::string& text) {
    // A burst of messages must not keep the screen covered for minutes.
    if (queue_.size() >= kMaxWaiting) return;
    queue_.push_back({title, text});
}

void MessageCard::releaseTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    preparedWidth_ = preparedHeight_ = 0;
}

void MessageCard::update(float seconds) {
    if (queue_.empty()) return;
    // Only the front ages, so a waiting message gets its full time once it comes up.
    queue_.front().age += seconds;
    if (queue_.front().age < kShowSeconds) return;
    queue_.pop_front();
    releaseTexture();
}

bool MessageCard::tapAt(float x, float y) {
    if (queue_.empty()) return false;
    // The card may not have been drawn yet: it is there all the same.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Sets card_ for the present size, in the same output pixels as x and y.
    prepare(width, height);
    if (!texture_) return false;
    const SDL_FPoint p{x, y};
    if (!SDL_PointInFRect(&p, &card_)) return false;
    queue_.pop_front();
    releaseTexture();
    return true;
}

void MessageCard::prepare(int width, int height) {
    if (texture_ && width == preparedWidth_ && height == preparedHeight_) return;
    releaseTexture();
    if (!titleFont_) return;
    // Sized by the output's smaller stretch so the card keeps its shape in any window.
    const float s = std::min(static_cast<float>(width) / kDesignSize.width,
                             static_cast<float>(height) / kDesignSize.height);
    // At 1280 x 768, s is min(1.25, 1) = 1: the card is 560 wide and its text wraps at 560 - 56 =
    // 504.
    const float cardWidth = 560 * s, padding = 28 * s;
    const int inner = std::max(1, static_cast<int>(cardWidth - 2 * padding));
    TTF_SetFontSize(titleFont_, std::max(8, static_cast<int>(std::lround(38 * s))));
    TTF_SetFontSize(textFont_, std::max(8, static_cast<int>(std::lround(28 * s))));

    const Message& m = queue_.front();
    SDL_Surface* title = renderLine(titleFont_, m.title, {233, 102, 38, 255}, inner);
    SDL_Surface* text = renderLine(textFont_, m.text, {60, 52, 88, 255}, inner);
    const int gap = title && text ? static_cast<int>(12 * s) : 0;
    // With a title 46 high and a text 34 high at s = 1, h is 46 + 12 + 34 = 92 and the card
    // becomes 92 + 56 = 148 high.
    const int h = (title ? title->h : 0) + gap + (text ? text->h : 0);
    SDL_Surface* both =
        h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, inner, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (both) {
        SDL_FillRect(both, nullptr, SDL_MapRGBA(both->format, 0, 0, 0, 0));
        int y = 0;
        for (SDL_Surface* part : {title, text}) {
            if (!part) continue;
            // Copied as they are: blending onto the clear picture would darken the edges.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect at{(inner - part->w) / 2, y, part->w, part->h};
            SDL_BlitSurface(part, nullptr, both, &at);
            y += part->h + gap;
        }
        texture_ = SDL_CreateTextureFromSurface(renderer_, both);
        SDL_FreeSurface(both);
    }
    if (title) SDL_FreeSurface(title);
    if (text) SDL_FreeSurface(text);
    // Without a texture the prepared size stays 0 and the next call tries again.
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    const float cardHeight = static_cast<float>(h) + 2 * padding;
    card_ = {(static_cast<float>(width) - cardWidth) / 2,
             (static_cast<float>(height) - cardHeight) / 2, cardWidth, cardHeight};
    preparedWidth_ = width;
    preparedHeight_ = height;
}

void MessageCard::draw() {
    if (queue_.empty()) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    prepare(width, height);
    if (!texture_) return;
    const float age = queue_.front().age;
    // A short fade in and out, so the card does not flash.
    const float fade = std::clamp(std::min(age / 0.15f, (kShowSeconds - age) / 0.4f), 0.0f, 1.0f);
    const auto alpha = [&](float a) { return static_cast<Uint8>(std::lround(a * fade)); };
    const float s = std::min(static_cast<float>(width) / kDesignSize.width,
                             static_cast<float>(height) / kDesignSize.height);
    const SDL_FRect shadow{card_.x + 6 * s, card_.y + 8 * s, card_.w, card_.h};
    fillRoundedRect(renderer_, shadow, 26 * s, {0, 0, 0, alpha(80)});
    fillRoundedRect(renderer_, card_, 26 * s, {255, 196, 64, alpha(255)});
    const SDL_FRect body{card_.x + 6 * s, card_.y + 6 * s, card_.w - 12 * s, card_.h - 12 * s};
    fillRoundedRect(renderer_, body, 21 * s, {255, 252, 240, alpha(255)});
    int tw = 0, th = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
    const SDL_FRect at{card_.x + (card_.w - static_cast<float>(tw)) / 2,
                       card_.y + (card_.h - static_cast<float>(th)) / 2, static_cast<float>(tw),
                       static_cast<float>(th)};
    SDL_SetTextureAlphaMod(texture_, alpha(255));
    SDL_RenderCopyF(renderer_, texture_, nullptr, &at);
}

void DesktopPlatform::openURL(const std::string& url) {
    EventLog::write("platform", "url " + url);
    if (SDL_OpenURL(url.c_str()) != 0) logError("cannot open " + url + ": " + SDL_GetError());
}

// Returns at once; the card appears with a later draw. The request is logged even when show drops
// it because the queue is full.
void DesktopPlatform::messageBox(const std::string& title, const std::string& text) {
    EventLog::write("platform", "message " + title + "\t" + text);
    card_.show(title, text);
}

void DesktopPlatform::endApplication() {
    EventLog::write("platform", "quit");
    Director::instance().end();
}

}  // namespace engine
