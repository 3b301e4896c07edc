/*
 * Holds the window-side settings of the game and the interface through which a front end starts,
 * suspends and resumes it. GLView only stores sizes, policy and context attributes for others to
 * read; setting them resizes or creates nothing here.
 */
#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8, multisamplingCount = 0;
};

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

// The view the game draws into: the window's frame size and the design resolution mapped
// onto it.
class GLView {
  public:
    explicit GLView(std::string name, Size frame = {1280, 768})
        : name_(std::move(name)), frame_(frame) {}
    // Static, so the attributes can be set before any view exists; all views share the one set.
    static void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_() = attrs; }
    static GLContextAttrs getGLContextAttrs() { return attrs_(); }
    const std::string& name() const { return name_; }
    void setFrameSize(Size s) { frame_ = s; }
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
        design_ = {w, h};
        policy_ = policy;
    }
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }

  private:
    // A local static is built on first use, so it is ready even for calls made during static
    // initialisation.
    static GLContextAttrs& attrs_() {
        static GLContextAttrs a;
        return a;
    }
    std::string name_;
    Size frame_;
    Size design_{1024, 768};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

// The game's application object; front ends call these handlers.
class Application {
  public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Optional for a game: the empty body leaves the default attributes in place.
    virtual void initGLContextAttrs() {}
};

}  // namespace engine
