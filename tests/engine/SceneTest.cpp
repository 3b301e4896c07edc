#include <gtest/gtest.h>

#include <functional>

#include "Harness.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Compares the four edges with a small tolerance, since scaling and rotating in floating point
// does not give exact numbers.
void expectRect(const Rect& r, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(r.minX(), x0, 1e-3);
    EXPECT_NEAR(r.minY(), y0, 1e-3);
    EXPECT_NEAR(r.maxX(), x1, 1e-3);
    EXPECT_NEAR(r.maxY(), y1, 1e-3);
}

// The anchor is the centre, so a position set on this node is the middle of its box.
std::unique_ptr<Node> box(float w, float h) {
    auto n = Node::create();
    n->setAnchorPoint({0.5f, 0.5f});
    n->setContentSize({w, h});
    return n;
}

}  // namespace

TEST(BoundingBox, FollowsScaleRotationAndAnchor) {
    auto n = box(40, 20);
    n->setPosition(100, 50);
    // Half of 40 by 20 on each side of (100, 50). At scale 3 the half sizes become 60 and 30,
    // giving 40 to 160 and 20 to 80.
    expectRect(n->getBoundingBox(), 80, 40, 120, 60);
    n->setScale(3);
    expectRect(n->getBoundingBox(), 40, 20, 160, 80);
    n->setScale(1);
    n->setRotation(90);
    // A quarter turn swaps the half sizes: 10 across and 20 up, around the same centre.
    expectRect(n->getBoundingBox(), 90, 30, 110, 70);
    n->setRotation(0);
    n->setAnchorPoint({0, 0});
    // With the anchor at the corner, the position is the lower left of the box instead of its
    // middle.
    expectRect(n->getBoundingBox(), 100, 50, 140, 70);
}

TEST(BoundingBox, ScaleZeroIsEmptyAndEdgesCount) {
    auto n = box(40, 40);
    n->setPosition(0, 0);
    EXPECT_TRUE(n->getBoundingBox().containsPoint({20, 20}));  // edge included
    EXPECT_FALSE(n->getBoundingBox().containsPoint({20.1f, 0}));
    auto other = box(40, 40);
    other->setPosition(40, 0);
    EXPECT_TRUE(n->getBoundingBox().intersectsRect(other->getBoundingBox()));  // touching edges
    n->setScale(0);
    // A box scaled to nothing contains no point, not even its own position, although edges count
    // for boxes with a size.
    EXPECT_FALSE(n->getBoundingBox().containsPoint({0, 0}));
    EXPECT_FALSE(n->getBoundingBox().intersectsRect(other->getBoundingBox()));
}

TEST(NodeSpace, SqueezedLayerShowsWideRangeAndConvertsThroughParents) {
    testing_support::Harness h;
    auto layer = Layer::create();
    layer->setScaleX(0.8f);
    Node* parent = layer->addChild(box(100, 100));
    parent->setPosition(300, 200);
    parent->setScale(2);
    Node* child = parent->addChild(box(10, 10));
    child->setPosition(25, 75);

    // The layer scales about its centre: layer x -128 and 1152 are the screen's edges.
    EXPECT_NEAR(layer->convertToWorldSpace({-128, 0}).x, 0, 1e-3);
    EXPECT_NEAR(layer->convertToWorldSpace({1152, 0}).x, 1024, 1e-3);
    // The child's centre: parent origin at (300-100, 200-100) in layer space, times 2.
    const Vec2 world = child->convertToWorldSpace({5, 5});
    const Vec2 inLayer = layer->convertToNodeSpace(world);
    // The child's centre is at (25, 75) in its parent, so 200 + 25 * 2 = 250 and 100 + 75 * 2 =
    // 250.
    EXPECT_NEAR(inLayer.x, 250, 1e-3);
    EXPECT_NEAR(inLayer.y, 250, 1e-3);
    // Converting back through the same parents must return the starting point.
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
}

TEST(Children, DrawOrderByZThenInsertionAndRemoveByTagTakesFirst) {
    testing_support::Harness h;
    auto root = Node::create();
    Node* a = root->addChild(Node::create(), 1, 7);
    Node* b = root->addChild(Node::create(), 0, 7);
    Node* c = root->addChild(Node::create(), 1);
    Node* d = root->addChild(Node::create(), -1);
    // Nodes a and c share z 1, so the order in which they were added decides between them.
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{d, b, a, c}));
    // Both a and b carry tag 7. The first one added goes, which is a, although b is drawn earlier.
    root->removeChildByTag(7);
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{d, b, c}));
}

TEST(Children, DrawOrderAndTransformKeptBetweenReadsFollowEveryChange) {
    testing_support::Harness h;
    auto root = Node::create();
    Node* a = root->addChild(box(10, 10), 1);
    Node* b = root->addChild(box(10, 10), 2);
    // This first read lets the order be kept, so the reads below show whether each change renews
    // it.
    ASSERT_EQ(root->sortedChildren(), (std::vector<Node*>{a, b}));
    a->setLocalZOrder(3);
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{b, a}));
    Node* c = root->addChild(box(10, 10), 2);
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{b, c, a}));
    root->removeChild(b);
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{c, a}));

    // Every setter that moves the node shows in the next read of its transform.
    a->setPosition(100, 50);
    expectRect(a->getBoundingBox(), 95, 45, 105, 55);
    a->setScale(2);
    expectRect(a->getBoundingBox(), 90, 40, 110, 60);
    a->setScaleY(1);
    // Setting y alone leaves x at scale 2, so the box is 20 by 10. The quarter turn that follows
    // makes it 10 by 20.
    expectRect(a->getBoundingBox(), 90, 45, 110, 55);
    a->setRotation(90);
    expectRect(a->getBoundingBox(), 95, 40, 105, 60);
    a->setRotation(0);
    a->setAnchorPoint({0, 0});
    expectRect(a->getBoundingBox(), 100, 50, 120, 60);
    a->setContentSize({20, 20});
    // Size 20 by 20 at scale 2 by 1 gives 40 by 20 from the corner at (100, 50).
    expectRect(a->getBoundingBox(), 100, 50, 140, 70);
    // The cosine of 60 degrees is 0.5, so the height of 20 shrinks to 10 and the top edge drops
    // from 70 to 60.
    a->setRotationX(60);  // squashed to half its height
    expectRect(a->getBoundingBox(), 100, 50, 140, 60);
}

// Readers of the screen (the front ends' idle rule, the autoplay player) keep what they drew
// or read of a branch whose count stayed: every setter of what is drawn must move it, on the
// node and on every node above it.
TEST(DrawnChanges, EverySetterOfWhatIsDrawnCountsUpTheBranch) {
    testing_support::Harness h;
    struct Row {
        const char* setter;
        std::function<void(Sprite&)> change;
    };
    const Row rows[] = {
        {"setPosition", [](Sprite& s) { s.setPosition(3, 4); }},
        {"setScale", [](Sprite& s) { s.setScale(2); }},
        {"setScaleX", [](Sprite& s) { s.setScaleX(2); }},
        {"setScaleY", [](Sprite& s) { s.setScaleY(2); }},
        {"setRotation", [](Sprite& s) { s.setRotation(30); }},
        {"setRotationX", [](Sprite& s) { s.setRotationX(30); }},
        {"setAnchorPoint",
         [](Sprite& s) {
             s.setAnchorPoint({0, 0});
         }},
        {"setContentSize",
         [](Sprite& s) {
             s.setContentSize({5, 5});
         }},
        {"setIgnoreAnchorPointForPosition",
         [](Sprite& s) { s.setIgnoreAnchorPointForPosition(true); }},
        {"setLocalZOrder", [](Sprite& s) { s.setLocalZOrder(5); }},
        {"setOpacity", [](Sprite& s) { s.setOpacity(100); }},
        {"setVisible", [](Sprite& s) { s.setVisible(false); }},
        {"setTexture", [](Sprite& s) { s.setTexture("Other.png"); }},
        {"setFlippedX", [](Sprite& s) { s.setFlippedX(true); }},
        {"addChild", [](Sprite& s) { s.addChild(Sprite::create()); }},
        {"removeChild", [](Sprite& s) { s.removeChild(s.getChildAt(0)); }},
    };
    for (const Row& row : rows) {
        auto root = Node::create();
        Node* branch = root->addChild(Node::create());
        Sprite* sprite = branch->addChild(Sprite::create("Picture.png"));
        sprite->addChild(Sprite::create());
        const uint64_t rootBefore = root->drawnChanges();
        const uint64_t spriteBefore = sprite->drawnChanges();
        row.change(*sprite);
        EXPECT_GT(sprite->drawnChanges(), spriteBefore) << row.setter;
        EXPECT_GT(root->drawnChanges(), rootBefore) << row.setter;
    }
}

TEST(Children, WeakRefKnowsWhenNodeDies) {
    testing_support::Harness h;
    auto scene = Scene::create();
    Node* n = scene->addChild(Node::create());
    WeakRef<Node> ref = n->weak();
    h.runScene(std::move(scene));
    ASSERT_EQ(ref.get(), n);
    h.scene()->removeChild(n);
    EXPECT_EQ(ref.get(), n);  // kept alive until the frame ends
    h.frames(1);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Sprite, PictureChangeChangesSizeAndMissingPictureGetsPlaceholder) {
    testing_support::Harness h;
    auto s = Sprite::create("NoSuchPicture.png");
    EXPECT_EQ(s->getContentSize(), kPlaceholderSize);
    // Asking for the same missing picture again must not log it a second time.
    s->setTexture("NoSuchPicture.png");
    EXPECT_EQ(h.logCount("missing picture NoSuchPicture.png"), 1u);
    auto empty = Sprite::create();
    // A sprite created without a picture has no size; the placeholder stands for a picture that
    // was asked for and not found.
    EXPECT_EQ(empty->getContentSize(), (Size{0, 0}));
}
