#pragma once
// Small helpers for runtime tests: a runtime with no data folder, and a component that
// writes every hook it receives into a shared journal.

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <memory>
#include <string>
#include <vector>

namespace canopy::test {

inline RuntimeOptions quietOptions() {
    RuntimeOptions o;
#ifdef CANOPY_ASSET_DIR
    o.assetDir = CANOPY_ASSET_DIR;
#endif
    o.echoLog = false;
    return o;
}

inline std::unique_ptr<Runtime> makeRuntime() {
    return std::make_unique<Runtime>(quietOptions());
}

constexpr double kFrame = 1.0 / 60.0;

/// Writes "label:hook" lines into `journal` for every hook it gets.
class HookRecorder : public Component {
public:
    static void describe(TypeBuilder<HookRecorder>& t) {
        t.field("label", &HookRecorder::label).operation("Ping", &HookRecorder::Ping);
    }
    static inline std::vector<std::string>* journal = nullptr;

    std::string label;
    bool destroyObjectOnCreate = false;

    void Ping() { note("Ping"); }

protected:
    void onCreate() override {
        note("create");
        if (destroyObjectOnCreate) {
            runtime().destroy(object());
        }
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) {
        if (journal) {
            journal->push_back(label + ":" + hook);
        }
    }
};

} // namespace canopy::test
