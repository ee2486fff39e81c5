/*
 * Turns asset paths into shared, fully read assets, keeping each one in a cache under its path. A
 * request goes through load, which holds the lock, answers from the cache or hands over to
 * loadUncached; that picks a reader by the file's ending and, for JSON, by the keys in it. Reading
 * one asset can ask the same library for others, so load may be entered again on the same thread,
 * and loading_ tells such nesting from a cycle. Bad files surface as LoadError and leave nothing
 * in the cache.
 */
#include "platform/data/AssetLibrary.hpp"

#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canopy {

using nlohmann::json;

namespace {

// Closes the descriptor however reading ends.
struct FileDescriptor {
    // Negative when open failed; the destructor then has nothing to close.
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Reads a whole file, refusing anything but a regular file: a named pipe or a device in the
// asset folder would otherwise block the loader or read without end.
std::string readRegularFile(const std::filesystem::path& file) {
    // Non-blocking, so that opening a pipe with no writer returns at once to be refused.
    const FileDescriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0) {
        throw LoadError(file.string(), "", std::string("cannot be read: ") + std::strerror(errno));
    }
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file checked is the one that
    // gets read.
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw LoadError(file.string(), "", "is not a regular file");
    }
    std::string text;
    // The size is only a hint to save reallocations. The loop reads until read returns 0, so a
    // file whose length changes meanwhile still ends correctly.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // A signal interrupted the read before any data arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) {
                continue;
            }
            throw LoadError(file.string(), "",
                            std::string("cannot be read: ") + std::strerror(errno));
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Where the JSON library stopped reading. Its number-overflow error carries no place of its
// own, so a second pass over the text finds it.
class ErrorPlace : public nlohmann::json_sax<json> {
public:
    std::size_t position = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception&) override {
        // Returning false stops the parse here, and no exception is thrown, so the caller can go
        // on to build its own message.
        position = at;
        return false;
    }
};

std::string linePlace(const std::string& text, std::size_t position) {
    position = std::min(position, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < position; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(position - lineStart);
}

} // namespace

// Works on the path's text alone, so the file need not exist yet. "a/../b.json" normalises to
// "b.json" and is accepted; "a/../../b.json" becomes "../b.json" and is refused. Normalising first
// matters, because ".." may stand anywhere in the path as written.
std::filesystem::path AssetLibrary::resolve(std::string_view path) const {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        throw LoadError(std::string(path), "", "asset paths are relative to the asset folder");
    }
    const std::filesystem::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") {
        throw LoadError(std::string(path), "", "asset path leaves the asset folder");
    }
    return root_ / normal;
}

// The default for types that are read from JSON fields. A type registered for a file ending has to
// override it, or loadFileAsset ends here.
void Asset::readFile(const std::filesystem::path& file, const AssetLibrary&) {
    throw LoadError(file.string(), "", "is not an asset read from a file of its own");
}

std::string AssetLibrary::readFileBytes(const std::filesystem::path& file) {
    return readRegularFile(file);
}

// The order of the handlers matters: parse_error derives from json::exception and its message
// already tells the place, while the other errors need the second pass.
json AssetLibrary::readJson(const std::filesystem::path& file) {
    const std::string text = readRegularFile(file);
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw LoadError(file.string(), "", std::string("is not valid JSON: ") + e.what());
    } catch (const json::exception& e) {
        // A number too large for a double, among others: the message has no place of its own.
        ErrorPlace place;
        json::sax_parse(text, &place);
        throw LoadError(file.string(), "",
                        "is not valid JSON at " + linePlace(text, place.position) + ": " +
                            e.what());
    }
}

// The lock is held for the whole load, so a second thread asking for the same path waits and then
// finds it cached. The mutex is recursive because an asset's fields are read with this library at
// hand and may call load again.
std::shared_ptr<Asset> AssetLibrary::load(std::string_view path) {
    std::lock_guard lock(mutex_);
    if (const auto it = cache_.find(path); it != cache_.end()) {
        return it->second;
    }
    const std::string key(path);
    // Only the thread holding the lock can have entries here, so a match means a cycle, not a load
    // running elsewhere. If A refers to B and B to A, the inner load of A finds no cache entry but
    // finds A in this set.
    if (loading_.contains(key)) {
        throw LoadError(key, "", "refers to itself through its asset references");
    }
    loading_.insert(key);
    std::shared_ptr<Asset> asset;
    try {
        asset = loadUncached(key);
    } catch (const json::exception& e) {
        // A value of the wrong kind that a reader took as it stood: still a bad file.
        loading_.erase(key);
        throw LoadError(key, "", e.what());
    } catch (...) {
        // A failed path must leave the set, or the next attempt would be reported as a cycle.
        loading_.erase(key);
        throw;
    }
    loading_.erase(key);
    // Cached only once loading has finished, so a half-read asset is not handed out.
    cache_.emplace(key, asset);
    return asset;
}

std::shared_ptr<Template> AssetLibrary::loadTemplate(std::string_view path) {
    return get<Template>(path);
}

// Path and type are set before readFile and onLoaded run, so both can rely on them.
std::shared_ptr<Asset> AssetLibrary::loadFileAsset(const std::string& path, const TypeInfo& type) {
    std::shared_ptr<Asset> asset = type.makeAsset();
    asset->path_ = path;
    asset->type_ = &type;
    asset->readFile(resolve(path), *this);
    asset->onLoaded();
    return asset;
}

std::shared_ptr<Asset> AssetLibrary::loadUncached(const std::string& path) {
    const std::filesystem::path file = resolve(path);
    const std::string ending = file.extension().string();
    // An ending without a registered type falls through and is read as JSON.
    if (ending != ".json") {
        if (const TypeInfo* type = TypeRegistry::global().findByFileEnding(ending)) {
            return loadFileAsset(path, *type);
        }
    }
    const json doc = readJson(file);
    if (!doc.is_object()) {
        throw LoadError(path, "", "an asset file holds a JSON object");
    }
    // The "object" key alone marks a template, and it is tested first because a template needs no
    // "type".
    if (doc.contains("object")) {
        auto t = std::make_shared<Template>();
        t->spec_ = parseTemplateFile(file, *this);
        t->path_ = path;
        t->type_ = TypeRegistry::global().find<Template>();
        return t;
    }
    if (!doc.contains("type") || !doc["type"].is_string()) {
        throw LoadError(path, "", "an asset file names its \"type\"");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "type" && key != "fields") {
            throw LoadError(path, "", "unknown key \"" + key + "\"");
        }
    }
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    // The registry also holds components, which cannot be made as assets.
    if (!type || type->category != TypeCategory::Asset) {
        throw LoadError(path, "", "unknown asset type \"" + typeName + "\"");
    }
    std::shared_ptr<Asset> asset = type->makeAsset();
    asset->path_ = path;
    asset->type_ = type;
    // Without "fields" the asset keeps the values makeAsset gave it; onLoaded runs either way.
    if (doc.contains("fields")) {
        readAssetFields(*asset, *type, doc["fields"], path, *this);
    }
    asset->onLoaded();
    return asset;
}

} // namespace canopy
