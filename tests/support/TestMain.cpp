/*
 * Runs the GoogleTest suite with HookRecorder already registered.
 */
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace {
// Built during static initialisation, before main.
const canopy::TypeRegistration<canopy::test::HookRecorder> hookRecorder("HookRecorder");
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
