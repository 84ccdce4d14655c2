// keybook-export: writes the Cabrillo log, the ADIF log or the submission file of a data
// folder without opening the window, for a log manager who receives a folder or a script.

#include <iconv.h>
#include <langinfo.h>

#include <chrono>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/registration_record.h"
#include "os/os_data_folder.h"
#include "os/os_received_files.h"
#include "reports/export_files.h"
#include "tools/cross_check.h"
#include "tools/cross_check_folder.h"
#include "tools/cross_check_report.h"
#include "tools/log_review.h"
#include "validation/history_file.h"

namespace {

// Printed to stdout with exit 0 for --help or -h, and to stderr through usage() for any command
// line that cannot be parsed.
constexpr const char* kUsage =
    "usage: keybook-export --cabrillo DIR | --adif DIR [--digital-mode MODE]"
    " | --report DIR | --review DIR\n"
    "       keybook-export --crosscheck [--history FILE] [--csv FILE] [--out DIR]\n"
    "                      [--period START END] INPUT...\n"
    "       keybook-export --help | --version\n"
    "Writes the file into DIR, the Keybook data folder, and prints its name.\n"
    "--review lists the contacts a log manager would question and exits 1 when\n"
    "there are any, 0 when there are none; it changes nothing.\n"
    "--crosscheck matches the contacts of every log received (each INPUT a Cabrillo\n"
    "log, a Keybook submission file or a Keybook data folder), prints a summary,\n"
    "writes one CSV row per questioned contact to --csv, and to --out one report\n"
    "per participant and a table of all logs. An unreadable INPUT is named and\n"
    "skipped. Contacts outside the contest period (UTC, START and END each like\n"
    "\"2026-12-12 1400\") are questioned; without --period, the period comes from\n"
    "the Submission Details of the first data folder given that has one.\n";

// Status 2 marks a command line that was not understood, apart from 1 for a refused or failed
// export.
int usage() {
    std::cerr << kUsage;
    return 2;
}

// Log text (Windows-1252) as the terminal shows it: in the locale's character set, with
// control bytes, and characters the set lacks, written as \xNN so that the log cannot move
// the cursor or change the terminal's settings.
class TerminalText {
public:
    // setlocale(LC_CTYPE, "") adopts the environment's locale so that nl_langinfo(CODESET) names
    // the terminal's character set, such as "UTF-8". "//TRANSLIT" asks iconv to approximate
    // characters that set lacks. If iconv_open fails, convert_ holds (iconv_t)-1 and every byte
    // from 0x80 up is escaped instead.
    TerminalText() {
        std::setlocale(LC_CTYPE, "");
        const std::string codeset = nl_langinfo(CODESET);
        convert_ = ::iconv_open((codeset + "//TRANSLIT").c_str(), "CP1252");
    }
    ~TerminalText() {
        if (convert_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(convert_);
    }
    TerminalText(const TerminalText&) = delete;
    TerminalText& operator=(const TerminalText&) = delete;

    // Bytes 0x20 to 0x7E are copied as they are. Bytes from 0x80 up are converted one at a time.
    // Everything else is written as \xNN, and so is a byte whose conversion fails. For example,
    // escape (0x1B) becomes "\x1B" and a tab becomes "\x09".
    std::string operator()(std::string_view cp1252) const {
        std::string out;
        for (const char ch : cp1252) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 0x20 && byte < 0x7F) {
                out += ch;
                continue;
            }
            // Windows-1252 is a single-byte set, so each byte is a whole character and can be
            // converted alone. shown leaves room for a multi-byte result.
            char in[1] = {ch}, shown[16];
            char *from = in, *to = shown;
            std::size_t left = 1, room = sizeof shown;
            // A byte below 0x80 that reaches this point is a control byte; it never goes to iconv,
            // so it is always escaped.
            if (byte >= 0x80 && convert_ != reinterpret_cast<iconv_t>(-1) &&
                ::iconv(convert_, &from, &left, &to, &room) != static_cast<std::size_t>(-1)) {
                out.append(shown, to);
                continue;
            }
            char escaped[8];
            // "\xNN" is four characters plus the terminator, which fits in escaped.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
        return out;
    }

private:
    iconv_t convert_;
};

// 0: nothing to question, 1: contacts listed, 2: the log could not be read.
int review(const keybook::DataFolder& folder) {
    std::vector<keybook::ReviewFinding> found;
    std::string uniques;
    try {
        const keybook::ReviewInput in = keybook::readReviewInput(folder);
        found = keybook::reviewLog(in);
        uniques = keybook::uniqueCallsLine(keybook::uniqueCalls(in));
    } catch (const keybook::KeybookError& e) {
        std::cerr << "keybook-export: " << e.description() << " (error " << e.number() << ")\n";
        return 2;
    }
    // Built only after reading succeeded, so one converter serves every line printed.
    const TerminalText shown;
    for (const keybook::ReviewFinding& f : found) std::cout << shown(keybook::reviewLine(f)) << "\n";
    // Not a question of its own: told, but the exit status stays that of the questions.
    if (!uniques.empty()) std::cout << shown(uniques) << "\n";
    return found.empty() ? 0 : 1;
}

// gmtime_r gives UTC rather than local time. The format yields text such as "20261212 140502",
// which is handed to the ADIF writer.
std::string utcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d %H%M%S", &utc);
    return stamp;
}

// A report that counts nothing would go to the log manager as a log without contacts.
void refuseALogWithNothingToCount(const keybook::OsDataFolder& folder, const keybook::ExportInput& in) {
    using keybook::ExportRefused;
    // The path is used only in the refusal messages.
    const std::string log = (folder.folder() / keybook::files::kQsoLog).string();
    if (in.log.empty()) throw ExportRefused(log + " holds no contact; no report was written.");
    // The export is refused only when every record is unreadable. A log of 5 records with records
    // 2 and 4 unreadable passes this check.
    const std::vector<std::size_t> bad = keybook::unreadableRecords(in.log);
    if (bad.size() == in.log.size())
        throw ExportRefused("No record of " + log + " can be read (records " +
                            keybook::listOfNumbers(bad) +
                            " have a date, time, band or mode that cannot be read); no report "
                            "was written.");
}

// Parsing starts at argv[2] because argv[1] is "--crosscheck". The three single-value options
// share one branch through a pointer to their string, and a repeated option overwrites the earlier
// value. Any other word starting with "--" is a usage error, and every remaining word is an input.
int crossCheckLogs(int argc, char** argv) {
    using namespace keybook;
    std::string historyFile, csvFile, outDir;
    std::vector<std::string> inputs;
    std::optional<std::pair<std::string, std::string>> periodGiven;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* value = arg == "--history" ? &historyFile : arg == "--csv" ? &csvFile
                             : arg == "--out" ? &outDir : nullptr;
        if (value) {
            // The option was the last word, with no value after it.
            if (i + 1 >= argc) return usage();
            *value = argv[++i];
        } else if (arg == "--period") {
            // --period needs two more words. With argc 5 and --period at i = 3, only one word
            // follows, and 3 + 2 >= 5 gives usage().
            if (i + 2 >= argc) return usage();
            periodGiven = {argv[i + 1], argv[i + 2]};
            i += 2;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty()) return usage();
    CrossCheckOptions options;
    // The init-statement keeps why local to this check. When contestPeriod fails, an empty why is
    // reported as no start and end given.
    if (std::string why;
        periodGiven && !(options.period = contestPeriod(periodGiven->first, periodGiven->second, &why))) {
        std::cerr << "keybook-export: --period: " << (why.empty() ? "no start and end given" : why) << "\n";
        return 2;
    }

    OsReceivedFiles files;
    std::unordered_set<std::string> members;
    if (!historyFile.empty()) {
        // An unreadable history file stops the run with status 2 before any log is read, rather
        // than checking without members.
        const std::optional<std::string> text = files.read(historyFile);
        if (!text) {
            std::cerr << "keybook-export: the history file " << historyFile << " cannot be read\n";
            return 2;
        }
        members = memberCalls(*text);
    }
    std::vector<PartyLog> logs;
    for (const std::string& input : inputs) {
        std::error_code ec;
        // The error_code form makes a path that cannot be examined count as a file instead of
        // throwing; readReceivedLog then decides whether it can be read.
        ReceivedLog received = readReceivedLog(files, {input, std::filesystem::is_directory(input, ec)});
        std::optional<PartyLog>& log = received.log;
        // The period comes from the first input that reads and gives a usable period. A --period
        // from the command line is already set before this loop, so it wins, and once set no later
        // input's Submission Details are consulted.
        if (log && !options.period &&
            (options.period = contestPeriod(received.periodStart, received.periodEnd, nullptr)))
            std::cerr << "keybook-export: the contest period " << trimBlanks(received.periodStart) << " to "
                      << trimBlanks(received.periodEnd) << " UTC is from the Submission Details of " << input
                      << "\n";
        if (!log) {
            std::cerr << "keybook-export: " << input << " was skipped: " << received.why << "\n";
            continue;
        }
        // Contacts left out do not skip the log; the rest of it still takes part.
        if (log->unreadLines > 0)
            std::cerr << "keybook-export: " << input << ": " << log->unreadLines
                      << " contacts with a band, mode, date or time that cannot be read were left out\n";
        logs.push_back(std::move(*log));
    }
    // The pointer is set only for a non-empty set. The set is a local that outlives the crossCheck
    // call below.
    if (!members.empty()) options.members = &members;
    const CrossCheck check = crossCheck(logs, options);
    std::cout << crossCheckSummary(logs, check);

    // The summary is always printed. The exit status then depends only on whether the CSV and the
    // reports could be written, not on how many contacts were questioned.
    bool written = true;
    if (!csvFile.empty() && !files.write(csvFile, crossCheckCsv(logs, check))) {
        std::cerr << "keybook-export: " << csvFile << " could not be written\n";
        written = false;
    }
    if (!outDir.empty()) {
        // &= keeps an earlier CSV failure in the final status.
        written &= writeCrossCheckReports(files, outDir, logs, check);
        if (!written) std::cerr << "keybook-export: not every report could be written to " << outDir << "\n";
    }
    return written ? 0 : 1;
}

}  // namespace

// --help and --version count only as the sole argument. --crosscheck is recognised before the
// fixed shapes, so it may take any number of words. Every other command is exactly "KIND DIR" or
// "KIND DIR --digital-mode MODE".
int main(int argc, char** argv) {
    using namespace keybook;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "keybook-export " KEYBOOK_VERSION "\n";
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--crosscheck") return crossCheckLogs(argc, argv);
    if (argc < 3) return usage();
    const std::string kind = argv[1];
    std::string digitalMode = "RTTY";
    // The mode defaults to "RTTY" and is passed only to the ADIF writer below.
    if (argc == 5 && std::string(argv[3]) == "--digital-mode") digitalMode = argv[4];
    else if (argc != 3) return usage();
    if (kind != "--review" && kind != "--cabrillo" && kind != "--adif" && kind != "--report")
        return usage();

    std::error_code ec;
    // Review answers 2 here, matching its status for a log that cannot be read; the exports answer
    // 1.
    if (!std::filesystem::is_directory(argv[2], ec)) {
        std::cerr << "keybook-export: " << argv[2] << " is not a folder; name the Keybook data folder.\n";
        return kind == "--review" ? 2 : 1;
    }
    OsDataFolder folder(argv[2]);
    try {
        // review() catches its own KeybookError and returns its own status.
        if (kind == "--review") return review(folder);
        const ExportInput in = readExportInput(folder);
        ExportOutcome out;
        if (kind == "--cabrillo") out = writeCabrilloFile(folder, in);
        else if (kind == "--adif") out = writeAdifFile(folder, in, digitalMode, utcTimestamp());
        else {
            // The same check To File makes in its recount: a report over chapters the table
            // does not hold would be refused by the log manager.
            refuseChaptersNotInTable(folder, in);
            // Both checks throw ExportRefused before any file is written, so a refused report
            // leaves nothing behind.
            refuseALogWithNothingToCount(folder, in);
            out = writeSubmissionFile(folder, in);
        }
        // stdout gets only the path of the written file, so a script can capture it. The warning
        // about bad records goes to stderr and still exits 0.
        std::cout << (folder.folder() / out.fileName).string() << "\n";
        if (!out.badRecords.empty())
            std::cerr << "records " << listOfNumbers(out.badRecords)
                      << " have a date, time, band or mode that cannot be read\n";
        return 0;
    } catch (const ExportRefused& e) {
        std::cerr << e.what() << "\n";
    } catch (const KeybookError& e) {
        std::cerr << "keybook-export: " << e.description() << " (error " << e.number() << ")\n";
    }
    return 1;
}
