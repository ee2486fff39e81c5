// Asset files a careless copy, a full disk or a curious player left behind: each one is a load
// error naming the file, never an abort or a loader that waits forever.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace canopy {
namespace {

namespace fs = std::filesystem;

// A temporary folder that serves as an asset root and is deleted with all its content at the end
// of the test. It has one owner: a copy would delete the folder while the other object still used
// it.
class AssetFolder {
public:
    AssetFolder() {
        std::string pattern = (fs::temp_directory_path() / "canopy-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        path_ = pattern;
    }
    ~AssetFolder() {
        std::error_code ec;
        // Removes links themselves and not what they point to, so the link to a device does no
        // harm here.
        fs::remove_all(path_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const fs::path& path() const { return path_; }
    // Binary mode writes the text unchanged, so the line and column numbers expected in the
    // messages match the literals.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

struct BadAsset {
    const char* name;
    // A function and not a text, because several cases are not files with content: a pipe, a
    // folder, links, and one that creates nothing.
    std::function<void(const AssetFolder&)> make; // creates "bad.json"
    const char* problem;                          // part of the error message
};

class BadAssetFileTest : public testing::TestWithParam<BadAsset> {};

TEST_P(BadAssetFileTest, IsALoadErrorNamingTheFile) {
    AssetFolder folder;
    GetParam().make(folder);
    AssetLibrary library(folder.path());
    try {
        library.load("bad.json");
        // Reached only if load returned. An exception of another type is not caught below, and
        // GoogleTest reports it as a failure too.
        FAIL() << "the file loaded";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        // The message has to contain the full path under the folder, not just the name that was
        // asked for.
        EXPECT_NE(message.find((folder.path() / "bad.json").string()), std::string::npos)
            << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
    // The file is not cached as loaded, nor left half-loaded: asking again fails again.
    EXPECT_THROW(library.load("bad.json"), LoadError);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadAssetFileTest,
    testing::Values(
        BadAsset{"NumberTooLargeForADouble",
                 [](const AssetFolder& f) {
                     // The number takes columns 8 to 14 of the third line, so the expected column
                     // 14 is its last character: the overflow is known only once the number has
                     // been read whole. In the syntax error case column 10 is the brace that
                     // stands where a value should be.
                     f.write("bad.json", "{\n  \"type\": \"AdConfig\",\n  \"x\": 1e99999\n}\n");
                 },
                 "line 3, column 14"},
        BadAsset{"NegativeNumberTooLarge",
                 [](const AssetFolder& f) { f.write("bad.json", "[-1e400]"); }, "number overflow"},
        BadAsset{"SyntaxError", [](const AssetFolder& f) { f.write("bad.json", "{\"type\": }"); },
                 "line 1, column 10"},
        BadAsset{"NamedPipe",
                 [](const AssetFolder& f) {
                     // Opening a pipe for reading blocks until someone opens it for writing, and
                     // nobody does here. The loader therefore has to look at the kind of file
                     // before it opens it.
                     ASSERT_EQ(mkfifo((f.path() / "bad.json").c_str(), 0600), 0);
                 },
                 "is not a regular file"},
        BadAsset{"Folder",
                 [](const AssetFolder& f) { fs::create_directory(f.path() / "bad.json"); },
                 "is not a regular file"},
        BadAsset{
            "LinkToADeviceThatNeverEnds",
            [](const AssetFolder& f) { fs::create_symlink("/dev/zero", f.path() / "bad.json"); },
            "is not a regular file"},
        BadAsset{"DanglingLink",
                 [](const AssetFolder& f) {
                     // The link exists but its target does not, so it is reported like a missing
                     // file and not as one of the wrong kind.
                     fs::create_symlink(f.path() / "nowhere.json", f.path() / "bad.json");
                 },
                 "cannot be read"},
        BadAsset{"Missing", [](const AssetFolder&) {}, "cannot be read"}),
    [](const testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.name); });

} // namespace
} // namespace canopy
