/*
 * Steps the runtime until the frame limit, a refused beginFrame or a quit request ends the loop. A
 * quitting frame is still presented and counted.
 */
#include "app/desktop/FrameDriver.hpp"

#include "platform/scene/Runtime.hpp"

namespace canopy {

long long runFrames(Runtime& runtime, FramePresenter& presenter, std::optional<long long> frames) {
    long long ran = 0;
    while (!frames || ran < *frames) {
        if (!presenter.beginFrame()) {
            break;
        }
        runtime.frame(presenter.frameTime());
        presenter.present();
        ++ran;
        if (runtime.app().quitRequested()) {
            break;
        }
    }
    return ran;
}

} // namespace canopy
