#pragma once
// What the page changes in the runtime options of every run it makes: the store's file keeps
// a rollback journal (the browser's file system has no shared memory for a write-ahead log,
// and IndexedDB is handed the one file), the navigation meshes are found baked in the packed
// files, and no thread is started.

#include "platform/scene/Runtime.hpp"

namespace canopy::web {

/// Where the packed, pre-baked navigation meshes are.
inline constexpr const char* kBakedNavMeshDir = "/navmesh";

inline RuntimeOptions forThePage(RuntimeOptions options) {
    options.storeJournal = SettingsStore::Journal::Rollback;
    options.navMeshCacheDir = kBakedNavMeshDir;
    options.threads = false;
    return options;
}

} // namespace canopy::web
