/*
 * Checks chooseDataFolder, which picks the data folder from a command-line argument, then an
 * environment value, then the folder the program started in, then the user's own folder, and says
 * whether the last was chosen. Also checks seedDataFolder, which creates a folder and copies a
 * shipped chapter table into it when none is there, and returns an empty string on success or a
 * message. Each choice case writes at most one file into a temporary start folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/data_folder_choice.h"
#include "support/harness.h"

namespace keybook {
namespace {

namespace fs = std::filesystem;

// Reads the file whole in binary so CR LF endings compare byte for byte.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DataFolderChoice, ArgumentThenEnvironmentThenAFolderInUseThenTheUsersOwn) {
    test::TempFolder started;
    const fs::path user = "/home/op/.local/share/keybook";
    struct Case {
        const char* name;
        const char* fileInStartFolder;  // null: the folder started in is empty
        std::optional<std::string> argument;
        const char* environment;
        fs::path folder;
        bool userFolder;
    };
    // The start folder counts only when it holds a log or registration file under a known name, in
    // any letter case. A chapter table alone, or nothing, falls through to the user folder. An
    // empty environment value counts as unset.
    const Case cases[] = {
        {"argument wins", "cvqsolog.txt", "/data/cv2025", "/data/env", "/data/cv2025", false},
        {"environment next", "cvqsolog.txt", std::nullopt, "/data/env", "/data/env", false},
        {"an empty environment counts as unset", nullptr, std::nullopt, "", user, true},
        {"a folder holding a log", "cvqsolog.txt", std::nullopt, nullptr, started.path(), false},
        {"the log's old name", "RARovLog.txt", std::nullopt, nullptr, started.path(), false},
        {"any letter case", "LOGONFILE.TXT", std::nullopt, nullptr, started.path(), false},
        {"a folder holding a registration", "LogOnFile.txt", std::nullopt, nullptr, started.path(), false},
        {"a chapter table alone is no data folder", "CVChapters.txt", std::nullopt, nullptr, user, true},
        {"an empty folder", nullptr, std::nullopt, nullptr, user, true},
    };
    for (const Case& c : cases) {
        // The start folder is emptied before each case so a file left by an earlier case cannot
        // decide the next one.
        for (const auto& e : fs::directory_iterator(started.path())) fs::remove(e.path());
        if (c.fileInStartFolder) started.write(c.fileInStartFolder, "");
        const DataFolderChoice choice = chooseDataFolder(c.argument, c.environment, started.path(), user);
        EXPECT_EQ(choice.folder, c.folder) << c.name;
        EXPECT_EQ(choice.userFolder, c.userFolder) << c.name;
    }
}

TEST(DataFolderChoice, SeedingCreatesTheFolderAndCopiesTheTableOnce) {
    test::TempFolder root;
    root.write("shipped.txt", "\"001\",\"SHIPPED\"\r\n");
    const fs::path folder = root.path() / ".local" / "share" / "keybook";

    // The folder and its parents are created, and the table is copied byte for byte.
    EXPECT_EQ(seedDataFolder(folder, root.path() / "shipped.txt"), "");
    EXPECT_EQ(contents(folder / "CVChapters.txt"), "\"001\",\"SHIPPED\"\r\n");

    // The operator's own copy (edited, any spelling) is never replaced.
    for (const char* name : {"CVChapters.txt", "cvchapters.txt"}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << "\"002\",\"MINE\"\r\n";
        EXPECT_EQ(seedDataFolder(folder, root.path() / "shipped.txt"), "") << name;
        EXPECT_EQ(contents(folder / name), "\"002\",\"MINE\"\r\n") << name;
        // A table already there under any letter case counts. One entry in the folder shows that
        // no second copy was added beside the operator's own.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << name;
    }
}

TEST(DataFolderChoice, SeedingSaysWhatWentWrong) {
    test::TempFolder root;
    root.write("shipped.txt", "\"001\",\"SHIPPED\"\r\n");
    root.write("afile", "");
    // Only the opening words of each message are checked: a missing shipped table, and a folder
    // that cannot be created under a plain file.
    EXPECT_NE(seedDataFolder(root.path() / "keybook", root.path() / "missing.txt")
                  .find("The shipped chapter table"), std::string::npos);
    EXPECT_NE(seedDataFolder(root.path() / "afile" / "keybook", root.path() / "shipped.txt")
                  .find("Cannot create the data folder"), std::string::npos);
}

}  // namespace
}  // namespace keybook
