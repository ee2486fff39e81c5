#pragma once
// Scene loading by name from the build list (assets/scenes/build.json): immediate loads at
// the end of the frame, and background loads whose file is read and checked off the main
// thread. Names are compared ignoring letter case, so "StartMenu" finds "startMenu".
//
// Background progress follows a fixed schedule, not the reader thread's timing: it rises by
// 0.09 at the end of each frame up to 0.9 (ten frames); from 0.9 the load waits for the
// reader, then switches scenes at the end of the first frame in which activation is allowed,
// reporting 1 and done.

#include "platform/data/SceneDocument.hpp"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace canopy {

class AssetLibrary;
class Log;
class Runtime;

struct BuildEntry {
    std::string name;
    std::string file; // Relative to the asset folder.
};

class SceneLoadOperation {
public:
    static constexpr float kProgressPerFrame = 0.09f;
    static constexpr float kReadyProgress = 0.9f;

    const std::string& sceneName() const { return name_; }
    /// 0 to 1 as scheduled; pinned while the scenario runner holds loading progress.
    float progress() const;
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow) { allow_ = allow; }

private:
    friend class SceneLoader;

    std::string name_;
    int buildIndex_ = -1;
    std::future<SceneDocument> reading_;
    int frames_ = 0;
    float scheduled_ = 0;
    bool done_ = false;
    bool allow_ = true;
    const std::optional<float>* hold_ = nullptr;
};

class SceneLoader {
public:
    SceneLoader(Runtime& runtime, AssetLibrary& assets, Log& log);
    ~SceneLoader();

    /// Reads the build list; raises LoadError when it is missing or bad.
    void readBuildList(const std::string& file = "scenes/build.json");
    const std::vector<BuildEntry>& buildList() const { return build_; }
    /// Build index of a scene name (ignoring case), or -1.
    int indexOf(std::string_view name) const;

    /// Replaces the active scene at the end of this frame. An unknown name is logged and
    /// ignored; returns whether the name was known.
    bool load(std::string_view name);
    bool load(int buildIndex);
    /// Replaces the active scene at the end of this frame with a scene read from a file
    /// outside the build list (tools and tests); it is named `name` and has no build index.
    void loadDocument(std::string name, SceneDocument document);
    /// Starts a background load; null (and an error line) for an unknown name.
    std::shared_ptr<SceneLoadOperation> loadAsync(std::string_view name);

    int activeBuildIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    bool isLoading() const {
        return pendingIndex_ >= 0 || pendingDocument_ || !operations_.empty();
    }
    /// How many scene switches have happened; tools wait on it.
    std::uint64_t switchCount() const { return switches_; }

    /// Pins the progress background loads report (and holds their switch); nullopt lets go.
    void holdProgress(std::optional<float> progress) { hold_ = progress; }

    /// Called by the runtime at the end of each frame: advances background loads and
    /// performs a requested switch. Raises LoadError for a bad scene file.
    void endOfFrame();

private:
    void switchTo(int buildIndex, std::string name, SceneDocument document);
    void finishBackgroundReads();

    Runtime& runtime_;
    AssetLibrary& assets_;
    Log& log_;
    std::vector<BuildEntry> build_;
    int pendingIndex_ = -1;
    std::optional<std::pair<std::string, SceneDocument>> pendingDocument_;
    std::vector<std::shared_ptr<SceneLoadOperation>> operations_;
    std::optional<float> hold_;
    int activeIndex_ = -1;
    std::uint64_t switches_ = 0;
    std::string activeName_;
};

} // namespace canopy
