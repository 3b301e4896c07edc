/*
 * Adapts the autoplay player to the InputDriver hook; done() stays at the base class's false, so
 * this driver never offers to hand over.
 */
#include "app/Autoplay.h"
#include "app/InputDriver.h"
#include "app/Options.h"

namespace {

// The autoplay player behind the command line's per-frame driver hook.
class AutoplayDriver : public InputDriver {
  public:
    explicit AutoplayDriver(const Autoplay::Options& options) : player_(options) {}
    bool beforeFrame(double frameEnd) override { return player_.beforeFrame(frameEnd); }
    void finish() override { player_.endOfRun(); }
    int exitCode() const override { return player_.exitCode(); }

  private:
    Autoplay player_;
};

}  // namespace

std::unique_ptr<InputDriver> makeAutoplayDriver(const Options& options) {
    Autoplay::Options o;
    // Only the level is passed on; the stuck limit stays at 60 s and tracing off.
    o.level = options.level;
    return std::make_unique<AutoplayDriver>(o);
}
