// The advertising settings file: the shipped one is complete, with made-up account ids of
// our own; a bad file fails with the file and the field named.

#include "platform/ads/AdConfig.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace canopy::test {
namespace {

TEST(AdConfig, TheShippedFileHasEveryNetworkAndAccount) {
    AssetLibrary assets(quietOptions().assetDir);
    const AdConfig c = AdConfig::load(assets);
    // Pointers let one loop check both platforms' accounts in place, without copying them.
    for (const PrimaryAccountIds* ids : {&c.primaryAndroid, &c.primaryIos}) {
        EXPECT_FALSE(ids->appId.empty());
        EXPECT_FALSE(ids->bannerId.empty());
        EXPECT_FALSE(ids->interstitialId.empty());
        EXPECT_FALSE(ids->rewardedId.empty());
    }
    // Different ids make it visible if one platform were ever given the other's account.
    EXPECT_NE(c.primaryAndroid.appId, c.primaryIos.appId);
    // Made-up ids of our own shape, so that nobody takes them for real accounts.
    EXPECT_EQ(c.primaryAndroid.appId, "primary-android-app");
    EXPECT_EQ(c.secondPlacementId, "second-placement");
    EXPECT_FALSE(c.videoGameId.empty());
    EXPECT_FALSE(c.secondPlacementId.empty());
    // A rate of zero would make every simulated load on that network fail, so the shipped file
    // must stay above it.
    for (AdNetworkId n : {AdNetworkId::Primary, AdNetworkId::Video, AdNetworkId::Second,
                          AdNetworkId::Third, AdNetworkId::Cached}) {
        EXPECT_GT(c.settings(n).fillRate, 0.0);
        EXPECT_FALSE(c.settings(n).failureMessage.empty());
    }
}

TEST(AdConfig, BadFilesNameTheField) {
    AssetLibrary assets(quietOptions().assetDir);
    // The shipped file is the starting point, so each case below differs from a valid document in
    // one place only.
    const nlohmann::json good = AssetLibrary::readJson(assets.resolve(AdConfig::kPath));
    struct Case {
        const char* pointer;
        nlohmann::json value; // null removes the key.
        const char* expected;
    };
    // Each expected text is the pointer with dots for slashes, followed by the reason. Keys are
    // matched by case: "fillrate" is added next to the valid "fillRate" and must be refused as
    // unknown, not ignored. An id written as a number is refused too, even though it could be
    // turned into text.
    const std::vector<Case> cases = {
        {"/networks/video/fillRate", 1.5, "networks.video.fillRate: must be a number"},
        {"/networks/third/loadDelay", -1, "networks.third.loadDelay: must be a number"},
        {"/networks/cached/failureMessage", 3, "networks.cached.failureMessage: must be a text"},
        {"/networks/second", nullptr, "networks.second: is missing"},
        {"/networks/primary/fillrate", 1, "networks.primary.fillrate: is not a known key"},
        {"/accounts/primary/ios/bannerId", nullptr, "accounts.primary.ios.bannerId: is missing"},
        {"/accounts/videoGameId", 1234567, "accounts.videoGameId: must be a text"},
        {"/extra", true, "extra: is not a known key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case keeps one case's fault out of the next.
        nlohmann::json doc = good;
        const nlohmann::json::json_pointer p(c.pointer);
        if (c.value.is_null()) {
            // Erasing goes through the parent: for "/networks/second" the key "second" is removed
            // from "/networks". Storing a null instead would leave the key present and test
            // something else.
            doc[p.parent_pointer()].erase(p.back());
        } else {
            // Assigning through a pointer creates the last key when it does not exist, which is
            // how "/extra" gets into the document.
            doc[p] = c.value;
        }
        try {
            // The document comes from memory here, so the path only serves as the name that the
            // error must carry in file().
            AdConfig::fromJson(doc, "config/ads.json");
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), "config/ads.json");
        }
    }
}

} // namespace
} // namespace canopy::test
