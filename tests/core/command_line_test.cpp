/*
 * Checks parseCommandLine, which turns the argument list into one CommandLine value: an optional
 * rig block, an optional keyer choice, an optional data folder, help and version flags, and an
 * error text that stays empty when every argument was understood. An option takes its value either
 * as the next argument or after an equals sign. A bare argument that is no option's value is read
 * as the data folder. commandLineHelp is checked only for the names it must mention.
 */
#include <gtest/gtest.h>

#include "app/session/command_line.h"

namespace keybook {
namespace {

TEST(CommandLine, RigOptionsUnderRigctlsNames) {
    const CommandLine a = parseCommandLine({"--rig-model", "2", "--rig-file", "127.0.0.1:4532"});
    ASSERT_TRUE(a.rig);
    EXPECT_EQ(a.rig->model, 2);
    EXPECT_EQ(a.rig->port, "127.0.0.1:4532");
    EXPECT_EQ(a.rig->serialSpeed, 0);
    EXPECT_EQ(a.rig->pollMs, 0);  // the stored interval stays

    // The equals form gives the same result as a separate value, and a speed given here is carried
    // as a number; with no speed given, serialSpeed stays 0 as in case a.
    const CommandLine b = parseCommandLine({"--rig-model=3073", "--rig-file=/dev/ttyUSB0", "--rig-speed=38400"});
    ASSERT_TRUE(b.rig);
    EXPECT_EQ(b.rig->model, 3073);
    EXPECT_EQ(b.rig->serialSpeed, 38400);
    // With no rig option at all the rig block stays empty, not filled with zeros.
    EXPECT_FALSE(parseCommandLine({}).rig);
}

TEST(CommandLine, KeyerKindAndDevice) {
    const struct {
        std::vector<std::string> args;
        std::optional<KeyerChoice> keyer;
        const char* error;
    } cases[] = {
        {{"--keyer", "dtr:/dev/ttyS0"}, KeyerChoice{KeyerChoice::Kind::Dtr, "/dev/ttyS0"}, ""},
        {{"--keyer=winkeyer:/dev/ttyUSB0"},
         KeyerChoice{KeyerChoice::Kind::WinKeyer, "/dev/ttyUSB0"}, ""},
        {{"--keyer", "rig"}, KeyerChoice{KeyerChoice::Kind::Rig, ""}, ""},
        {{}, std::nullopt, ""},
        {{"--keyer", "winkeyer"}, std::nullopt,
         "--keyer takes dtr:DEVICE, winkeyer:DEVICE or rig, not \"winkeyer\""},
        {{"--keyer", "paddle:/dev/ttyS0"}, std::nullopt,
         "--keyer takes dtr:DEVICE, winkeyer:DEVICE or rig, not \"paddle:/dev/ttyS0\""},
        {{"--keyer", "rig:/dev/ttyUSB0"}, std::nullopt,
         "--keyer takes dtr:DEVICE, winkeyer:DEVICE or rig, not \"rig:/dev/ttyUSB0\""},
        {{"--keyer"}, std::nullopt, "--keyer needs a value"},
    };
    // Each case is parsed on its own. A refused keyer leaves keyer empty and sets only error. The
    // rig kind takes no device, so "rig:/dev/ttyUSB0" is refused like an unknown kind.
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.keyer, c.keyer);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--rig-model", "two"}, "--rig-model takes a whole number, not \"two\""},
        {{"--rig-model"}, "--rig-model needs a value"},
        {{"--rig-file", "/dev/ttyUSB0"}, "--rig-file and --rig-speed need --rig-model"},
        {{"--rig-model", "1", "--rig-speed", "-9600"}, "--rig-speed takes a whole number, not \"-9600\""},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"2025", "2026"}, "one data folder only, not both 2025 and 2026"},
        {{"-x", "2026"}, "unknown option -x"},
    };
    // Each message names the option and quotes the value as typed. --rig-file or --rig-speed
    // without --rig-model is refused even when the value itself reads well, and a second bare
    // argument is refused rather than replacing the first folder.
    for (const Case& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error);
}

TEST(CommandLine, TheDataFolderStandsAmongTheOptions) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"/home/op/cv2025"}, "/home/op/cv2025"},
        {{"--rig-model", "2", "last year"}, "last year"},
        {{"contest", "--rig-model=2"}, "contest"},
        {{"--rig-file", "/dev/ttyUSB0", "--rig-model", "1"}, std::nullopt},  // a value, not a folder
    };
    // A word right after an option that needs a value is taken as that value, so "/dev/ttyUSB0"
    // after --rig-file is no folder; every case here must parse with no error.
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.folder, c.folder);
    }
}

TEST(CommandLine, HelpListsTheRigOptions) {
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"--version"}).version);
    // The help text is searched for each option name and the default-folder hints, so renaming an
    // option or the environment variable without changing the help fails here.
    for (const char* option : {"[DIR]", "KEYBOOK_FOLDER", "~/.local/share/keybook", "--rig-model",
                               "--rig-file", "--rig-speed", "--version", "--help"})
        EXPECT_NE(commandLineHelp().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace keybook
