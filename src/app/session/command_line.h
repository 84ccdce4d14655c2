#pragma once
// What keybook's command line asks for: help, the version, the data folder, and rig settings
// for this run under rigctl's own option names.

#include <optional>
#include <string>
#include <vector>

#include "platform/keyer_choice.h"
#include "platform/rig.h"

namespace keybook {

struct CommandLine {
    bool help = false;
    bool version = false;
    // Model, port and speed from the command line; a poll interval of 0 keeps the stored one.
    std::optional<RigSettings> rig;
    std::optional<KeyerChoice> keyer;  // --keyer KIND:DEVICE or --keyer rig, for this run
    std::optional<std::string> folder;  // the DIR argument
    std::string practiceWav;  // --practice-wav FILE: practice sound into FILE
    std::string error;  // what was wrong with the arguments; empty when they were good
};

CommandLine parseCommandLine(const std::vector<std::string>& args);  // without the program name
std::string commandLineHelp();

}  // namespace keybook
