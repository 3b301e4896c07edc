/*
 * Builds a small scene and compares its dump in three forms: the node list from viewTree(), the
 * JSON of single nodes, and the full text from writeTree(). The list is in draw order, while ids
 * are given to parents before their children, so the two orders can differ.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Harness.h"
#include "app/TreeDump.h"

using namespace engine;

namespace {

class Playroom : public Layer {};

// The parent owns the new node; the returned pointer is valid as long as the parent keeps it.
Node* box(Node* parent, Vec2 at, Size size, int z) {
    auto n = Node::create();
    n->setPosition(at);
    n->setContentSize(size);
    return parent->addChild(std::move(n), z);
}

}  // namespace

TEST(TreeDump, NodesComeInDrawOrderWithParentsAndScreenBoxes) {
    testing_support::Harness h;
    auto scene = Scene::create();
    auto* room = scene->addChild(std::make_unique<Playroom>());
    // The layer's centre is at x 512, so a point x lands at 512 + (x - 512) * 0.8. The left edge
    // 10.5 becomes 110.8 and the right edge 30.5 becomes 126.8; y is unchanged.
    room->setScaleX(0.8f);  // about the layer's centre, as the rooms do
    Node* front = box(room, {0, 0}, {100, 50}, 0);
    Node* behind = box(room, {10.5f, -2}, {20, 20}, -1);
    behind->setVisible(false);
    behind->setOpacity(254);
    behind->setTag(7);
    box(front, {10, 10}, {5, 5}, 0);
    // Taken before the move, which leaves scene empty.
    const Scene* shown = scene.get();
    h.runScene(std::move(scene));

    const std::vector<NodeView> views = viewTree(*shown);
    ASSERT_EQ(views.size(), 5u);
    // Behind the layer's own drawing comes the negative z child; ids number parents first.
    std::vector<std::string> order;
    for (const NodeView& v : views) order.push_back(v.className + "#" + std::to_string(v.id));
    EXPECT_EQ(order,
              (std::vector<std::string>{"Scene#0", "Node#2", "Playroom#1", "Node#3", "Node#4"}));
    // The negative z child is listed before its parent, so a reader must look parents up by id and
    // not expect them earlier in the list.
    EXPECT_EQ(views[1].parent, 1);
    EXPECT_EQ(views[4].parent, 3);
    EXPECT_EQ(views[4].node, front->getChildAt(0));

    EXPECT_EQ(nodeJson(views[1]),
              R"({"id":2,"parent":1,"class":"Node","picture":null,"x":10.5,"y":-2,"scaleX":1,)"
              R"("scaleY":1,"rotation":0,"z":-1,"tag":7,"opacity":254,"visible":false,)"
              R"("width":20,"height":20,"box":[10.5,-2,30.5,18],)"
              R"("worldBox":[110.8,-2,126.8,18]})");
    // The grandchild's box is in its parent's space; its world box on screen.
    EXPECT_EQ(nodeJson(views[4]).substr(nodeJson(views[4]).find("\"box\"")),
              R"("box":[10,10,15,15],"worldBox":[110.4,10,114.4,15]})");

    std::ostringstream out;
    writeTree(out, shown, 12.3456);
    std::istringstream lines(out.str());
    std::string first;
    std::getline(lines, first);
    // The header names the layer's class, not Scene, and rounds the time to three decimals:
    // 12.3456 becomes 12.346.
    EXPECT_EQ(first, R"({"scene":"Playroom","time":12.346})");
    // After the header there is one line per node, so the counts must agree.
    size_t count = 0;
    for (std::string l; std::getline(lines, l);) ++count;
    EXPECT_EQ(count, views.size());
}

// A null scene is valid input and is written as a JSON null.
TEST(TreeDump, NoSceneGivesOnlyTheHeader) {
    std::ostringstream out;
    writeTree(out, nullptr, 0);
    EXPECT_EQ(out.str(), "{\"scene\":null,\"time\":0}\n");
}
