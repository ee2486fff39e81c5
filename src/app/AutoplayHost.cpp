#include "app/AutoplayHost.hpp"

#include "app/AutoplayRun.hpp"
#include "app/GameRuntime.hpp"

#include <memory>

namespace canopy {

namespace {

/// The headless stage: a runtime of its own, each frame run at once, nothing shown.
class HeadlessStage : public AutoplayStage {
public:
    Runtime* open(const RuntimeOptions& options, int width, int height) override {
        runtime_ = createGameRuntime(options);
        runtime_->app().setScreenSize(width, height);
        return runtime_.get();
    }
    bool frame(double dt) override {
        runtime_->frame(dt);
        return true;
    }
    void close() override { runtime_.reset(); }

private:
    std::unique_ptr<Runtime> runtime_;
};

/// Plays the run to its end, one frame after another.
int playToTheEnd(std::unique_ptr<AutoplayRun> run, int status) {
    while (run && !run->step(status)) {
    }
    return status;
}

} // namespace

int runAutoplay(const CommandLine& cl, AutoplayStage* stage) {
    HeadlessStage headless;
    int status = 0;
    auto run = AutoplayRun::startBot(cl, stage ? *stage : headless, status);
    return playToTheEnd(std::move(run), status);
}

int runReplay(const CommandLine& cl, AutoplayStage* stage) {
    HeadlessStage headless;
    int status = 0;
    auto run = AutoplayRun::startReplay(cl, stage ? *stage : headless, status);
    return playToTheEnd(std::move(run), status);
}

} // namespace canopy
