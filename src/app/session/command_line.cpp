/*
 * Turns the arguments, without the program name, into a CommandLine in a single pass that stops at
 * the first error. Options under the --rig-, --keyer and --practice-wav prefixes take a value,
 * either after '=' or as the next argument. The rig options are gathered into one RigSettings that
 * is kept only when a model was given. The first argument that is not an option becomes the data
 * folder.
 */
#include "app/session/command_line.h"

#include <charconv>

namespace keybook {
namespace {

// Only a whole decimal number above zero: "2" gives 2, while "0", "-3" and "12a" give nothing.
std::optional<int> positive(const std::string& s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    // pollMs is 0 so that the settings built from the options can be told apart from an interval
    // the user chose.
    RigSettings rig{.pollMs = 0};
    bool anyRig = false;
    for (std::size_t i = 0; i < args.size() && out.error.empty(); ++i) {
        std::string option = args[i], value;
        // A prefix decides this, so "--rig-foo 1" also consumes "1" and then fails below as an
        // unknown option.
        const bool takesValue = option.starts_with("--rig-") || option.starts_with("--keyer") ||
                                option.starts_with("--practice-wav");
        // The split is at the first '=': "--keyer=dtr:/dev/ttyUSB1" gives option "--keyer" and
        // value "dtr:/dev/ttyUSB1".
        if (const auto eq = option.find('='); takesValue && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        } else if (takesValue) {
            // An option that needs a value may not be the last argument.
            if (i + 1 == args.size()) {
                out.error = option + " needs a value";
                break;
            }
            value = args[++i];
        }
        if (option == "--help" || option == "-h") {
            out.help = true;
        } else if (option == "--version") {
            out.version = true;
        } else if (option == "--rig-model" || option == "--rig-speed") {
            const std::optional<int> n = positive(value);
            if (!n) out.error = option + " takes a whole number, not \"" + value + "\"";
            else (option == "--rig-model" ? rig.model : rig.serialSpeed) = *n;
            anyRig = true;
        } else if (option == "--rig-file") {
            rig.port = value;
            anyRig = true;
        } else if (option == "--keyer") {
            // The split is at the first colon: "dtr" alone leaves the device empty and is refused,
            // and "rig:x" is refused because only the bare value "rig" selects the rig keyer.
            const auto colon = value.find(':');
            const std::string kind = value.substr(0, colon);
            const std::string device = colon == std::string::npos ? "" : value.substr(colon + 1);
            if ((kind == "dtr" || kind == "winkeyer") && !device.empty())
                out.keyer = KeyerChoice{kind == "dtr" ? KeyerChoice::Kind::Dtr
                                                      : KeyerChoice::Kind::WinKeyer,
                                        device};
            else if (value == "rig")
                out.keyer = KeyerChoice{KeyerChoice::Kind::Rig, ""};
            else
                out.error = "--keyer takes dtr:DEVICE, winkeyer:DEVICE or rig, not \"" + value + "\"";
        } else if (option == "--practice-wav") {
            if (value.empty()) out.error = "--practice-wav needs a file name";
            else out.practiceWav = value;
        } else if (option.starts_with("-")) {
            // An option spelt with '=' but not taking a value, such as "--help=x", keeps the whole
            // text and ends here as unknown.
            out.error = "unknown option " + option;
        } else if (out.folder) {
            out.error = "one data folder only, not both " + *out.folder + " and " + option;
        } else {
            out.folder = option;
        }
    }
    if (out.error.empty() && anyRig) {
        // "--rig-file /dev/ttyUSB0" without "--rig-model" is refused, since model 0 means no model
        // was given.
        if (rig.model == 0) out.error = "--rig-file and --rig-speed need --rig-model";
        else out.rig = rig;
    }
    return out;
}

std::string commandLineHelp() {
    return "Usage: keybook [OPTION]... [DIR]\n"
           "Contest logger for the Cable Veteran QSO Party.\n"
           "\n"
           "The log and its files are kept in DIR; without it in $KEYBOOK_FOLDER; without that\n"
           "in the current folder when it already holds a log (cvqsolog.txt) or a registration\n"
           "(LogOnFile.txt); otherwise in ~/.local/share/keybook, which is created and given\n"
           "the shipped chapter table on the first start. File > Open Data Folder switches.\n"
           "\n"
           "  --rig-model N         Hamlib rig model (rigctl -l lists them; 2 is a rigctld)\n"
           "  --rig-file PATH       the rig's port (/dev/ttyUSB0) or a rigctld's HOST:PORT\n"
           "  --rig-speed BAUD      serial speed; the model's default without it\n"
           "                        The rig options replace the Rig Settings for this run\n"
           "                        and connect at start.\n"
           "  --keyer dtr:DEVICE    key the DTR line of DEVICE (/dev/ttyUSB1, any serial\n"
           "                        device); SetPort 1 and 2 both open it\n"
           "  --keyer winkeyer:DEVICE\n"
           "                        send CW through a WinKeyer-protocol USB keyer on DEVICE\n"
           "                        (/dev/ttyUSB0); SetPort opens it\n"
           "  --keyer rig           send CW as text through the rig's CAT link (Hamlib's\n"
           "                        send_morse); SetPort opens it while the rig is\n"
           "                        connected\n"
           "  --practice-wav FILE   practice sound (the callers, the noise, your sidetone)\n"
           "                        goes to FILE, a 16-bit WAV, instead of the speakers\n"
           "  --version             print the version and end\n"
           "  -h, --help            print this help and end\n";
}

}  // namespace keybook
