#include "menus/ParentGate.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/action/Action.h"
#include "engine/bridge/Platform.h"
#include "engine/core/Random.h"
#include "menus/MenuEffects.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using menu::kButtonTap;
using menu::playSound;
using menu::pressEffect;

namespace {

constexpr int kHidden = 0, kShown = 255;
// Opening marks the shade at once, so that a Back key in the same frame finds the gate up.
constexpr int kOpening = 1;

// In the panel's space (620 x 440, origin bottom left).
constexpr Vec2 kClose{578, 398};
constexpr float kSumRow = 290;
constexpr float kFirstTens = 70, kFirstOnes = 114, kPlus = 172, kSecondTens = 230,
                kSecondOnes = 274, kEquals = 334;
constexpr float kAnswerBoxes[] = {400, 470, 540};
// Keys 1 to 5 above, 6 to 9 and 0 below.
constexpr int kKeyRow[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
constexpr float kKeyLeft = 110, kKeyStep = 100, kUpperKeys = 175, kLowerKeys = 75;
constexpr size_t kKeysARow = 5;

std::string digitPicture(int d) {
    return "Gate_Num" + std::to_string(d) + ".png";
}

}  // namespace

void ParentGate::build(Node* layer, Vec2 centre, int z) {
    shade_ = SH.GetSprite(layer, 1, "QPop_BG.png", centre, z);
    shade_->setOpacity(kHidden);
    panel_ = SH.GetSprite(layer, 0, "Gate_Panel.png", centre, z);
    // Out of the frame's walk until it opens: the title draws as it did without it.
    shade_->setVisible(false);
    panel_->setVisible(false);
    closeButton_ = SH.GetSprite(panel_, 1, "Gate_Close.png", kClose);

    sumDigits_[0] = SH.GetSprite(panel_, 1, digitPicture(0), {kFirstTens, kSumRow});
    sumDigits_[1] = SH.GetSprite(panel_, 1, digitPicture(0), {kFirstOnes, kSumRow});
    SH.GetSprite(panel_, 1, "Gate_Plus.png", {kPlus, kSumRow});
    sumDigits_[2] = SH.GetSprite(panel_, 1, digitPicture(0), {kSecondTens, kSumRow});
    sumDigits_[3] = SH.GetSprite(panel_, 1, digitPicture(0), {kSecondOnes, kSumRow});
    SH.GetSprite(panel_, 1, "Gate_Equals.png", {kEquals, kSumRow});
    static_assert(std::size(kAnswerBoxes) == kAnswerDigits);
    for (size_t i = 0; i < typed_.size(); ++i) {
        SH.GetSprite(panel_, 1, "Gate_Box.png", {kAnswerBoxes[i], kSumRow});
        typed_[i] = SH.GetSprite(panel_, 1, digitPicture(0), {kAnswerBoxes[i], kSumRow});
        typed_[i]->setVisible(false);
    }

    for (size_t i = 0; i < std::size(kKeyRow); ++i) {
        const int digit = kKeyRow[i];
        const Vec2 at{kKeyLeft + kKeyStep * static_cast<float>(i % kKeysARow),
                      i < kKeysARow ? kUpperKeys : kLowerKeys};
        keys_[static_cast<size_t>(digit)] =
            SH.GetSprite(panel_, 1, "Gate_Key" + std::to_string(digit) + ".png", at);
    }
}

void ParentGate::open(std::string url) {
    url_ = std::move(url);
    showSum();
    for (Sprite* s : {shade_, panel_}) {
        s->stopAllActions();  // a hide left from the last close
        s->setVisible(true);
    }
    shade_->setOpacity(kOpening);
    menu::openPopup(shade_, panel_);
}

bool ParentGate::isUp() const {
    return shade_ && shade_->getOpacity() != kHidden;
}

void ParentGate::showSum() {
    // Three keys to hit: random taps find the answer about once in a thousand tries. No
    // digit comes twice, where a hand tapping one key again, or going back to it, types it.
    do {
        first_ = Random::integer(kLowest, kHighest);
        second_ = Random::integer(std::max(kLowest, kLeastAnswer - first_), kHighest);
    } while (hasRepeatedDigit());
    const int shown[] = {first_ / 10, first_ % 10, second_ / 10, second_ % 10};
    for (size_t i = 0; i < sumDigits_.size(); ++i)
        sumDigits_[i]->setTexture(digitPicture(shown[i]));
    for (Sprite* digit : typed_) digit->setVisible(false);
    typedCount_ = 0;
}

void ParentGate::onTouch(Vec2 screenPoint) {
    // Opening or closing, it takes no touches.
    if (shade_->getOpacity() != kShown) return;
    const Vec2 q = panel_->convertToNodeSpace(screenPoint);
    if (closeButton_->getBoundingBox().containsPoint(q)) {
        playSound(kButtonTap);
        pressEffect(closeButton_);
        return close();
    }
    for (size_t d = 0; d < keys_.size(); ++d)
        if (keys_[d]->getBoundingBox().containsPoint(q)) return press(static_cast<int>(d));
    const Size size = panel_->getContentSize();
    if (!Rect{{0, 0}, size}.containsPoint(q)) close();
}

void ParentGate::onBack() {
    if (shade_->getOpacity() == kShown) close();
}

void ParentGate::press(int digit) {
    playSound(kButtonTap);
    pressEffect(keys_[static_cast<size_t>(digit)]);
    if (typedCount_ >= static_cast<int>(typed_.size())) return;
    Sprite* shown = typed_[static_cast<size_t>(typedCount_)];
    shown->setTexture(digitPicture(digit));
    shown->setVisible(true);
    const int wanted = answerDigit(typedCount_);
    ++typedCount_;
    // One wrong digit ends the try: a child mashing keys gets no second guess.
    if (digit != wanted) return close();
    if (typedCount_ < static_cast<int>(typed_.size())) return;
    Platform::instance().openURL(url_);
    close();
}

void ParentGate::close() {
    menu::closePopup(shade_, panel_);
    for (Sprite* s : {shade_, panel_}) s->runAction(sequence(delay(menu::kPopupTime), hide()));
}

int ParentGate::answerDigit(int i) const {
    int d = answer();
    for (int k = i + 1; k < static_cast<int>(kAnswerDigits); ++k) d /= 10;
    return d % 10;
}

bool ParentGate::hasRepeatedDigit() const {
    for (int i = 1; i < static_cast<int>(kAnswerDigits); ++i)
        for (int j = 0; j < i; ++j)
            if (answerDigit(i) == answerDigit(j)) return true;
    return false;
}
