#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

// What one node shows: the facts a player could see, plus the node itself for code that
// reads the screen (the autoplay player). Boxes are [min, max] corners.
struct NodeView {
    const engine::Node* node = nullptr;
    int id = 0;       // parent first: a parent's id is below its children's
    int parent = -1;  // -1 for the root
    std::string className;
    std::string picture;  // empty: none
    engine::Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    int z = 0, tag = -1, opacity = 255;
    bool visible = true;  // the node's own flag; a hidden parent hides it too
    engine::Size size;
    engine::Rect box;       // in the parent's space
    engine::Rect worldBox;  // in screen design coordinates
};

// Every node under root (root included) in draw order.
std::vector<NodeView> viewTree(const engine::Node& root);

// The class of the scene's layer (the scene's own without one); empty for no scene.
std::string sceneName(const engine::Scene* scene);

// The header line {"scene":...,"time":...} and one JSON object per node, one per line.
void writeTree(std::ostream& out, const engine::Scene* scene, double time);
std::string nodeJson(const NodeView& v);
