// A purchase is all or nothing: a child process buys the sword and is killed with SIGKILL at
// a random moment between the purchase and the end of the next frame. The store reopened
// afterwards holds either the old cash and no owned key, or the new cash and the key.

#include "platform/store/SettingsStore.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"
#include "shop/ObjectLockManager.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace canopy::test {
namespace {

constexpr int kStartCash = 2000;
constexpr int kPrice = 1500;

/// The child's side: a shop built in code, its set-up committed, then the purchase.
[[noreturn]] void buyInChild(const std::filesystem::path& dir, int ready) {
    RuntimeOptions options = quietOptions();
    options.dataDir = dir;
    Runtime runtime(options);
    runtime.store().setInt(SavedKeys::kPlayerCash, kStartCash);
    GameManager::PLAYER_CASH = kStartCash;
    SceneObject& holder = runtime.createObject("ItemShop");
    holder.setActive(false);
    auto& shop = holder.addComponent<ObjectLockManager>();
    shop.cashText = &runtime.createObject("Cash").addComponent<Text>();
    shop.outOfCash = &runtime.createObject("OutOfCash");
    for (ShopSlot& slot : shop.slots) {
        for (Ref<SceneObject>* button : {&slot.buyButton, &slot.playButton, &slot.priceTag}) {
            *button = &runtime.createObject("Button");
        }
    }
    shop.slots[1].price = kPrice;
    holder.setActive(true);
    runtime.frame(kFrame); // Set-up committed.
    const char go = 1;
    if (write(ready, &go, 1) != 1) {
        _exit(3);
    }
    shop.buyItem<1>();
    runtime.frame(kFrame);
    runtime.frame(kFrame);
    for (;;) {
        pause(); // Waits for the kill that may come after everything is written.
    }
}

TEST(PurchaseKill, TheReopenedStoreHoldsTheOldStateOrTheWholePurchase) {
    // Memory-backed where the machine has it: a hundred stores on disk cost seconds of syncs.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path root = base / ("canopy-kill-" + std::to_string(getpid()));
    std::mt19937 random(20261224);
    // The purchase and its frame take tens of microseconds here, more under a sanitizer:
    // delays spread evenly on a log scale from 1 us to 20 ms land before, inside and after.
    std::uniform_real_distribution<double> logDelay(0.0, std::log(20000.0));
    int completed = 0;
    int untouched = 0;
    for (int run = 0; run < 100; ++run) {
        const std::filesystem::path dir = root / std::to_string(run);
        std::filesystem::create_directories(dir);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            buyInChild(dir, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        char go = 0;
        ASSERT_EQ(read(pipeEnds[0], &go, 1), 1) << "the child failed before its purchase";
        close(pipeEnds[0]);
        const auto killAt =
            std::chrono::steady_clock::now() +
            std::chrono::microseconds(static_cast<long>(std::exp(logDelay(random))));
        while (std::chrono::steady_clock::now() < killAt) {
            // Spinning: a sleep would round the short delays up to the scheduler's tick.
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        Log log;
        log.setEcho(false);
        SettingsStore store(dir / "settings.db", log);
        const int cash = store.getInt(SavedKeys::kPlayerCash);
        const bool owned = store.hasKey(SavedKeys::kItemOwned[1]);
        if (owned) {
            EXPECT_EQ(store.getInt(SavedKeys::kItemOwned[1]), 1) << "run " << run;
            EXPECT_EQ(cash, kStartCash - kPrice) << "run " << run;
            ++completed;
        } else {
            EXPECT_EQ(cash, kStartCash) << "run " << run;
            ++untouched;
        }
        EXPECT_EQ(store.getInt(SavedKeys::kItemOwned[0]), 1) << "run " << run;
    }
    std::filesystem::remove_all(root);
    // The delays straddle the purchase's frame, so both outcomes occur.
    EXPECT_GT(completed, 0);
    EXPECT_GT(untouched, 0);
}

} // namespace
} // namespace canopy::test
