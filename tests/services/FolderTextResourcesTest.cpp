// Text files read from the asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/text/FolderTextResources.h"

namespace zorblent {
namespace {

// Writes one language file below a temporary folder and loads it by its path relative to that
// folder: the text comes back unchanged, line ends included, and a path without a file gives
// nullopt.
TEST(FolderTextResourcesTest, AFileUnderTheFolderIsReadAndAMissingOneIsNoText) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorblent-text-resources";
    std::filesystem::create_directories(dir / "Languages");
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // Load reads it.
    std::ofstream(dir / "Languages" / "de.po") << "msgid \"Play\"\nmsgstr \"Spielen\"\n";
    FolderTextResources resources(dir.string());
    EXPECT_EQ(resources.Load("Languages/de.po"), "msgid \"Play\"\nmsgstr \"Spielen\"\n");
    EXPECT_EQ(resources.Load("Languages/xx.po"), std::nullopt);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorblent
