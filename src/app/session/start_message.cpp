/*
 * Builds the texts shown at start-up and when a start is refused, each returned as a new
 * std::string with no state kept between calls. The greeting and the start message are fixed text.
 * The three refusal texts splice in a process id, a folder name, or a lock path and what that path
 * holds.
 */
#include "app/session/start_message.h"

#include <array>

namespace keybook {

std::string greetingText(std::string_view dataFolder) {
    // An empty folder leaves `where` empty, so the sentence ends "... where the program is
    // loaded." with no parenthesis. A folder of "/data" gives "... loaded (Keybook's data folder,
    // /data)." instead.
    const std::string where =
        dataFolder.empty() ? std::string() : " (Keybook's data folder, " + std::string(dataFolder) + ")";
    return std::string("Welcome to Keybook.  This program was created by ") +
           "the Keybook developers, N0CALL, " + "for use by friends to log contacts " +
           "in the annual Cable Veteran QSO Party.  No warranty or " +
           "other guarantee is offered.  Users should be aware that this " +
           "program is used at their own risk.  It would be a mistake to " +
           "use the program without reading the associated documentation. " +
           "While every effort was made to make the program intuitive in " +
           "operation, there are some functions that are not obvious. " +
           "It would be wise to experiment with the program in a non-contest " +
           "environment.  In addition to the Keybook program, the CVChapters " +
           "file is required and a History file is optional.  You must load " +
           "the additional files to the same folder where the program is " +
           "loaded" + where + ".  Questions and/or other feedback can be sent to: " + "keybook@example.org";
}

std::string startMessageText() {
    // The rows "" and " " become blank lines in the message, and the trailing spaces of some rows
    // are kept as typed.
    static constexpr std::array<std::string_view, 17> kRows = {
        "VERY IMPORTANT!!! READ THIS INFORMATION!!! ",
        "",
        "The Program starts in a default logging operation ",
        "with the BAND on 20 Meters and the MODE on Phone",
        "You may change the Band or Mode at any time.  Contacts",
        "will be logged by pressing the INSERT key.",
        " ",
        "To use KEYBOOK to send Morse Code, you must open the",
        "COM Port.  Click SetPort on the Menu and click on SetPort1",
        "You may also select Port 2 if your computer is so equipped.",
        " ",
        "WARNING!!!  DO NOT CLICK ON SETPORT IF YOUR COMPUTER DOES NOT",
        "HAVE A 9 OR 25 PIN SERIAL PORT.  OR.. YOU HAVE A USB TO SERIAL ADAPTER",
        "UNEXPECTED RESULTS MAY OCCUR.",
        "",
        "",
        "ALWAYS SHOW THIS MESSAGE WHEN PROGRAM STARTS   ",
    };
    std::string text;
    // Every row ends with CR LF but the last.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // The separator goes before every row except the first, so the 17 rows are joined by 16 CR
        // LF pairs.
        if (i) text += "\r\n";
        text += kRows[i];
    }
    return text;
}

std::string folderInUseText(long pid) {
    // Any pid of 0 or below counts as unknown: 4211 reads "(process 4211)" and 0 reads "(another
    // process)".
    const std::string who = pid > 0 ? "process " + std::to_string(pid) : "another process";
    return "Keybook is already running on this folder (" + who +
           "). Only one Keybook at a time may keep the log here, so this one will close; "
           "please use the Keybook window that is open.";
}

std::string missingFolderText(const std::string& folder) {
    return "The data folder " + folder +
           " does not exist or is not a folder. Keybook keeps the log and its other files "
           "there; create it, or name another folder (keybook DIR, or KEYBOOK_FOLDER), and "
           "start Keybook again.";
}

// `what` follows "is" exactly as given, so the caller passes it with its article, as in "a
// symbolic link".
std::string lockRefusedText(const std::string& lockPath, const std::string& what) {
    return lockPath + " is " + what +
           ", not a lock file of Keybook's own. Keybook writes its process id into this file "
           "to keep a second Keybook off the folder, and will not write through it into "
           "something else, so it will not use this folder. Remove " + lockPath +
           " and start Keybook again.";
}

}  // namespace keybook
