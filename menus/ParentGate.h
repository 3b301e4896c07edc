#pragma once

#include <array>
#include <string>

#include "engine/scene/Sprite.h"

// Stands between the title screen and every way out of the game (the store, the privacy
// page): a sum of two two-digit numbers of at least 100, shown as digits, to answer on number
// keys. A child who cannot add them does not pass by tapping or by following a hand, since no
// hand shows the way; a wrong key, a tap beside the panel, the close button or Back go back to
// the game.
//
// The shade's opacity marks the gate's state, as the quit prompt's does: 0 hidden, 255 shown,
// anything between opening or closing.
class ParentGate {
  public:
    // Each number of the sum, and the least answer.
    static constexpr int kLowest = 21, kHighest = 89, kLeastAnswer = 100;
    static constexpr size_t kAnswerDigits = 3;

    // Made hidden on `layer`, centred on `centre`, drawn at `z` above the rest.
    void build(engine::Node* layer, engine::Vec2 centre, int z);
    // A new sum; its right answer opens `url`.
    void open(std::string url);
    // Shown, opening or closing: nothing behind it answers.
    bool isUp() const;
    void onTouch(engine::Vec2 screenPoint);
    void onBack();

    int answer() const { return first_ + second_; }

  private:
    void showSum();
    // Digit i of the answer, from the left.
    int answerDigit(int i) const;
    bool hasRepeatedDigit() const;
    void press(int digit);
    void close();

    engine::Sprite* shade_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* closeButton_ = nullptr;
    // The sum's digits as shown: first number, second number.
    std::array<engine::Sprite*, 4> sumDigits_{};
    // The typed answer, one digit a box.
    std::array<engine::Sprite*, kAnswerDigits> typed_{};
    std::array<engine::Sprite*, 10> keys_{};
    std::string url_;
    int first_ = 0, second_ = 0;
    int typedCount_ = 0;
};
