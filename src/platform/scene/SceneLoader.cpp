/*
 * Keeps the build list and turns load requests into scene switches that happen only in endOfFrame.
 * Immediate requests just record what is pending, while loadAsync starts a read at once and queues
 * its operation. At the end of a frame a pending request goes first and drops the queue; otherwise
 * the oldest operation advances. Both paths end in switchTo, which hands the parsed roots to the
 * runtime.
 */
#include "platform/scene/SceneLoader.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace canopy {

namespace {

// Compares byte by byte. The size check must come first, because std::equal reads as many
// characters from b as a holds. The casts matter too: tolower is undefined for negative char
// values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

float SceneLoadOperation::progress() const {
    // hold_ points at the loader's own setting, so a pin set after the operation began still shows
    // here. Once done, the operation reports 1 whatever the pin says.
    if (!done_ && hold_ && hold_->has_value()) {
        return **hold_;
    }
    return done_ ? 1.0f : scheduled_;
}

SceneLoader::SceneLoader(Runtime& runtime, AssetLibrary& assets, Log& log)
    : runtime_(runtime), assets_(assets), log_(log) {}

SceneLoader::~SceneLoader() {
    // Let reader threads finish before the asset library they use goes away.
    for (auto& op : operations_) {
        if (op->reading_.valid()) {
            op->reading_.wait();
        }
    }
}

void SceneLoader::readBuildList(const std::string& file) {
    const nlohmann::json doc = AssetLibrary::readJson(assets_.resolve(file));
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw LoadError(file, "", "a build list holds {\"scenes\": [{\"name\", \"file\"}, ...]}");
    }
    build_.clear();
    for (const auto& entry : doc["scenes"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("file") || !entry["file"].is_string()) {
            // build_.size() is the index of the entry being read, since entries are appended only
            // after passing; a bad first entry is reported as "scene 0".
            throw LoadError(file, "scene " + std::to_string(build_.size()),
                            "expected {\"name\": text, \"file\": path}");
        }
        BuildEntry scene{entry["name"].get<std::string>(), entry["file"].get<std::string>()};
        try {
            // Called only for the LoadError it may raise; the path is resolved again when the
            // scene is loaded.
            assets_.resolve(scene.file);
        } catch (const LoadError& e) {
            throw LoadError(file,
                            "scene " + std::to_string(build_.size()) + " \"" + scene.name + "\"",
                            e.what());
        }
        build_.push_back(std::move(scene));
    }
}

int SceneLoader::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        // With duplicate names the first entry wins; later ones can be reached by index only.
        if (sameIgnoringCase(build_[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SceneLoader::load(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        log_.error("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return load(index);
}

bool SceneLoader::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        log_.error("Scene index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    // Setting one kind of request clears the other, so the last request made in a frame is the one
    // carried out.
    pendingIndex_ = buildIndex;
    pendingDocument_.reset();
    return true;
}

void SceneLoader::loadDocument(std::string name, SceneDocument document) {
    pendingIndex_ = -1;
    pendingDocument_.emplace(std::move(name), std::move(document));
}

void SceneLoader::finishBackgroundReads() {
    for (auto& op : operations_) {
        if (op->reading_.valid()) {
            // A deferred read has no thread, so waiting runs its parse here. The result is
            // discarded, and wait does not rethrow a LoadError from the reader.
            op->reading_.wait();
        }
    }
    operations_.clear();
}

std::shared_ptr<SceneLoadOperation> SceneLoader::loadAsync(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        log_.error("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = build_[static_cast<std::size_t>(index)].name;
    op->buildIndex_ = index;
    op->hold_ = &hold_;
    const std::filesystem::path file =
        assets_.resolve(build_[static_cast<std::size_t>(index)].file);
    // Without threads the parse is deferred until endOfFrame asks for the result, and then runs on
    // the calling thread.
    const std::launch policy =
        runtime_.options().threads ? std::launch::async : std::launch::deferred;
    op->reading_ =
        std::async(policy, [file, &assets = assets_] { return parseSceneFile(file, assets); });
    operations_.push_back(op);
    return op;
}

void SceneLoader::endOfFrame() {
    if (pendingIndex_ >= 0) {
        const int index = pendingIndex_;
        // Cleared before parsing, so a file that raises LoadError is not tried again next frame,
        // and a request made during the switch is not wiped out.
        pendingIndex_ = -1;
        // An immediate load replaces any background load still under way.
        finishBackgroundReads();
        const BuildEntry& entry = build_[static_cast<std::size_t>(index)];
        switchTo(index, entry.name, parseSceneFile(assets_.resolve(entry.file), assets_));
        return;
    }
    if (pendingDocument_) {
        auto [name, document] = std::move(*pendingDocument_);
        pendingDocument_.reset();
        finishBackgroundReads();
        switchTo(-1, std::move(name), std::move(document));
        return;
    }
    // While progress is held no frames are counted, so the schedule resumes where it stopped.
    if (operations_.empty() || (hold_.has_value())) {
        return;
    }
    auto& op = operations_.front();
    ++op->frames_;
    op->scheduled_ =
        std::min(SceneLoadOperation::kReadyProgress,
                 SceneLoadOperation::kProgressPerFrame * static_cast<float>(op->frames_));
    // The small tolerance absorbs float rounding: frame 9 gives 0.81 and returns, frame 10 gives
    // about 0.9 and passes.
    if (op->frames_ * SceneLoadOperation::kProgressPerFrame + 1e-4f <
            SceneLoadOperation::kReadyProgress ||
        !op->allow_) {
        return;
    }
    // Copied because op refers to the vector slot that the erase below removes. Erasing before get
    // also means a failed read leaves the queue.
    std::shared_ptr<SceneLoadOperation> finished = op;
    operations_.erase(operations_.begin());
    SceneDocument document = finished->reading_.get(); // Raises the reader's LoadError here.
    finished->done_ = true;
    switchTo(finished->buildIndex_, finished->name_, std::move(document));
}

void SceneLoader::switchTo(int buildIndex, std::string name, SceneDocument document) {
    // A scene that fails while it is built leaves the current one, and its name, in place.
    RuntimeInternals(runtime_).switchScene(std::make_unique<Scene>(name, buildIndex),
                                           document.roots);
    // Until switchScene returns, the loader still reports the previous scene's index and name.
    activeIndex_ = buildIndex;
    activeName_ = std::move(name);
    ++switches_;
}

} // namespace canopy
