#pragma once
// The bot's run in a shown window (AutoplayStage): the window's own input stays live (F3,
// F11, closing it), the bot's source and relay play as headless, and every frame lasts the
// fixed frame time. The desktop's `--autoplay` and the browser's `?autoplay` both use it.

#include "app/AutoplayHost.hpp"
#include "app/desktop/DesktopSession.hpp"

#include <memory>

namespace canopy {

class WindowStage : public AutoplayStage {
public:
    explicit WindowStage(double dt) : dt_(dt) {}

    Runtime* open(const RuntimeOptions& options, int width, int height) override;
    bool frame(double dt) override;
    void close() override { session_.reset(); }

private:
    double dt_;
    std::unique_ptr<DesktopSession> session_;
};

} // namespace canopy
