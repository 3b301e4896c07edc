#include "app/TreeDump.h"

#include <cmath>
#include <cstdio>

namespace {

using engine::Affine;
using engine::Node;
using engine::Rect;

void walk(const Node& n, int parent, const Affine& parentWorld, int& nextId,
          std::vector<NodeView>& out) {
    NodeView v;
    v.node = &n;
    v.id = nextId++;
    v.parent = parent;
    v.className = n.className();
    v.picture = n.pictureName();
    v.position = n.getPosition();
    v.scaleX = n.getScaleX();
    v.scaleY = n.getScaleY();
    v.rotation = n.getRotation();
    v.z = n.getLocalZOrder();
    v.tag = n.getTag();
    v.opacity = n.getOpacity();
    v.visible = n.isVisible();
    v.size = n.getContentSize();
    v.box = n.getBoundingBox();
    const Affine world = parentWorld * n.nodeToParentTransform();
    v.worldBox = world.applyToRect({{0, 0}, v.size});

    const int id = v.id;
    n.walkDrawOrder([&](const Node& child) { walk(child, id, world, nextId, out); },
                    [&] { out.push_back(std::move(v)); });
}

std::string number(double x) {
    // JSON has no infinity or NaN, so both become null.
    if (!std::isfinite(x)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", x);
    std::string s = buf;
    // "%.3f" leaves a decimal point, which keeps the erase away from the whole part: 100 goes from
    // "100.000" to "100." to "100". A tiny negative such as -0.0001 shrinks to "-0" and is written
    // as 0.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string text(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned, so bytes from 0x80 up are not taken for control characters and UTF-8 text
    // passes through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string box(const Rect& r) {
    // Appended piece by piece: GCC 12's -Wrestrict misreads a chain of + at -O3.
    std::string out = "[";
    for (const float v : {r.minX(), r.minY(), r.maxX(), r.maxY()}) {
        if (out.size() > 1) out += ',';
        out += number(v);
    }
    return out + "]";
}

}  // namespace

std::vector<NodeView> viewTree(const Node& root) {
    std::vector<NodeView> out;
    int nextId = 0;
    // A root inside a larger tree starts from its parent's world transform, so worldBox is right
    // for a subtree too. Its parent id is still -1.
    const Affine above = root.getParent() ? root.getParent()->nodeToWorldTransform() : Affine{};
    walk(root, -1, above, nextId, out);
    return out;
}

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "";
    const engine::Layer* layer = scene->getLayer();
    return layer ? layer->className() : scene->className();
}

std::string nodeJson(const NodeView& v) {
    std::string s = "{\"id\":" + std::to_string(v.id);
    s += ",\"parent\":" + (v.parent < 0 ? std::string("null") : std::to_string(v.parent));
    s += ",\"class\":" + text(v.className);
    s += ",\"picture\":" + (v.picture.empty() ? std::string("null") : text(v.picture));
    s += ",\"x\":" + number(v.position.x) + ",\"y\":" + number(v.position.y);
    s += ",\"scaleX\":" + number(v.scaleX) + ",\"scaleY\":" + number(v.scaleY);
    s += ",\"rotation\":" + number(v.rotation);
    s += ",\"z\":" + std::to_string(v.z) + ",\"tag\":" + std::to_string(v.tag);
    s += ",\"opacity\":" + std::to_string(v.opacity);
    s += std::string(",\"visible\":") + (v.visible ? "true" : "false");
    s += ",\"width\":" + number(v.size.width) + ",\"height\":" + number(v.size.height);
    s += ",\"box\":" + box(v.box) + ",\"worldBox\":" + box(v.worldBox) + "}";
    return s;
}

// Without a scene the header is the only line, with null for the scene.
void writeTree(std::ostream& out, const engine::Scene* scene, double time) {
    out << "{\"scene\":" << (scene ? text(sceneName(scene)) : std::string("null"))
        << ",\"time\":" << number(time) << "}\n";
    if (!scene) return;
    for (const NodeView& v : viewTree(*scene)) out << nodeJson(v) << "\n";
    out.flush();
}
