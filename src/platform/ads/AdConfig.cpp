// Reads the advertising settings strictly: every key is known, every value of its kind, so a
// typing error in the file fails at start rather than silently filling every load.

#include "platform/ads/AdConfig.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace canopy {

using nlohmann::json;

namespace {

// Checked access to the parsed document. Each getter takes the parent object, a key and the
// parent's dotted path, and either returns a value of the right kind or throws, so callers need no
// error handling. A bad fillRate under "networks.video" is reported as networks.video.fillRate.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Fetches a nested object and rejects unknown keys before any of its fields is read. The
    // result refers into the parsed document and is valid only as long as that document lives.
    const json& object(const json& parent, const std::string& key, const std::string& where,
                       std::initializer_list<std::string_view> allowed) const {
        const json& value = member(parent, key, where);
        const std::string path = join(where, key);
        if (!value.is_object()) {
            fail(path, "must be an object");
        }
        checkKeys(value, path, allowed);
        return value;
    }

    // Looks for surplus keys only, so an empty object passes. A missing key is found later, when a
    // getter asks for it.
    void checkKeys(const json& value, const std::string& where,
                   std::initializer_list<std::string_view> allowed) const {
        for (const auto& [key, unused] : value.items()) {
            bool known = false;
            for (std::string_view a : allowed) {
                known = known || key == a;
            }
            if (!known) {
                fail(join(where, key), "is not a known key");
            }
        }
    }

    std::string text(const json& parent, const std::string& key, const std::string& where) const {
        const json& value = member(parent, key, where);
        if (!value.is_string()) {
            fail(join(where, key), "must be a text");
        }
        return value.get<std::string>();
    }

    double number(const json& parent, const std::string& key, const std::string& where, double min,
                  double max) const {
        const json& value = member(parent, key, where);
        // Both bounds are allowed: for 0 to 1, the values 0 and 1 pass and 1.01 fails. The kind is
        // tested first, so the conversion never runs on a text or an object.
        if (!value.is_number() || value.get<double>() < min || value.get<double>() > max) {
            fail(join(where, key),
                 "must be a number from " + std::to_string(min) + " to " + std::to_string(max));
        }
        return value.get<double>();
    }

    // Since this never returns, the checks above and below can go straight on to use the value, as
    // member() does when it dereferences the iterator.
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw LoadError(file_, where, problem);
    }

private:
    const json& member(const json& parent, const std::string& key, const std::string& where) const {
        const auto it = parent.find(key);
        if (it == parent.end()) {
            fail(join(where, key), "is missing");
        }
        return *it;
    }
    // An empty path stands for the document root, so "networks" gets no leading dot, while
    // "networks" and "video" give networks.video.
    static std::string join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }

    // A reference, not a copy: the file name has to outlive the reader.
    const std::string& file_;
};

// All three fields are required, so the defaults in AdNetworkSettings never fill a gap in the
// file.
AdNetworkSettings readSettings(const Reader& r, const json& networks, const std::string& name) {
    const json& n =
        r.object(networks, name, "networks", {"fillRate", "loadDelay", "failureMessage"});
    const std::string where = "networks." + name;
    AdNetworkSettings s;
    s.fillRate = r.number(n, "fillRate", where, 0.0, 1.0);
    s.loadDelay = r.number(n, "loadDelay", where, 0.0, 3600.0);
    s.failureMessage = r.text(n, "failureMessage", where);
    return s;
}

PrimaryAccountIds readPrimaryIds(const Reader& r, const json& primary,
                                 const std::string& platform) {
    const json& p = r.object(primary, platform, "accounts.primary",
                             {"appId", "bannerId", "interstitialId", "rewardedId"});
    const std::string where = "accounts.primary." + platform;
    // The values are matched to the struct's members by position. All four are strings, so a
    // changed order in either place would still compile and mix up the ids.
    return {r.text(p, "appId", where), r.text(p, "bannerId", where),
            r.text(p, "interstitialId", where), r.text(p, "rewardedId", where)};
}

} // namespace

// The switch has no default, which lets a compiler warn about a network without a case. The last
// return serves only values outside the named ones.
const AdNetworkSettings& AdConfig::settings(AdNetworkId network) const {
    switch (network) {
    case AdNetworkId::Primary:
        return primary;
    case AdNetworkId::Video:
        return video;
    case AdNetworkId::Second:
        return second;
    case AdNetworkId::Third:
        return third;
    case AdNetworkId::Cached:
        return cached;
    }
    return primary;
}

AdConfig AdConfig::load(AssetLibrary& assets, std::string_view path) {
    // Errors raised by fromJson() carry the path as the caller gave it, not the resolved one.
    return fromJson(AssetLibrary::readJson(assets.resolve(path)), std::string(path));
}

AdConfig AdConfig::fromJson(const json& document, const std::string& file) {
    const Reader r(file);
    // The root has no parent or key to look it up by, so its kind is checked here instead of
    // through object().
    if (!document.is_object()) {
        r.fail("", "must be an object");
    }
    // "note" is accepted but not read, which leaves room for a remark in a format without
    // comments.
    r.checkKeys(document, "", {"note", "networks", "accounts"});
    AdConfig c;
    const json& networks =
        r.object(document, "networks", "", {"primary", "video", "second", "third", "cached"});
    c.primary = readSettings(r, networks, "primary");
    c.video = readSettings(r, networks, "video");
    c.second = readSettings(r, networks, "second");
    c.third = readSettings(r, networks, "third");
    c.cached = readSettings(r, networks, "cached");

    const json& accounts =
        r.object(document, "accounts", "", {"primary", "videoGameId", "secondPlacementId"});
    // The ids of both platforms are required, whichever one the game runs on.
    const json& primary = r.object(accounts, "primary", "accounts", {"android", "ios"});
    c.primaryAndroid = readPrimaryIds(r, primary, "android");
    c.primaryIos = readPrimaryIds(r, primary, "ios");
    c.videoGameId = r.text(accounts, "videoGameId", "accounts");
    c.secondPlacementId = r.text(accounts, "secondPlacementId", "accounts");
    return c;
}

} // namespace canopy
