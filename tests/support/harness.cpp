/*
 * Provides the harness pieces: a throwaway folder on disk, a data folder that throws chosen file
 * errors around the real one, seed files for a registered start, and the Harness itself.
 * Harness::build puts a Keybook on a fresh FakeWindow and the harness's other fakes, then routes
 * the window's focus handlers to it; load must follow to run Form_Load. The typing helpers feed
 * characters through keyPress into the fake boxes, while fillEntry sets the boxes directly.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "logbook/quoted_line.h"
#include "os/posix_byte_link.h"

namespace keybook::test {

TempFolder::TempFolder() {
    std::random_device rd;
    // Two random_device draws are joined into the name, so test runs get separate folders.
    path_ = std::filesystem::temp_directory_path() /
            ("keybook-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps "\r\n" as given; the temporary stream closes at the end of the statement,
    // so the bytes are on disk when write returns.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempFolder::exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
}

void FailingDataFolder::appendLine(std::string_view n, std::string_view line) {
    // A name in failAppendsTo throws before anything reaches the disk; a name in failAfterAppendTo
    // throws only after the inner append has written the line.
    if (failAppendsTo.count(std::string(n)))
        throw FileError(error_number::kDiskFull, "Disk full");
    inner_.appendLine(n, line);
    if (failAfterAppendTo.count(std::string(n)))
        throw FileError(error_number::kDeviceIo, "Device I/O error");
}

void FailingDataFolder::writeText(std::string_view n, std::string_view bytes) {
    if (failWritesTo.count(std::string(n)))
        throw FileError(error_number::kDiskFull, "Disk full");
    inner_.writeText(n, bytes);
    // SIGKILL cannot be caught, so no destructor runs and the temporary folder stays behind.
    if (killAfterWriting.count(std::string(n))) ::raise(SIGKILL);
}

void FailingDataFolder::keepAs(std::string_view from, std::string_view to) {
    // The target name, not the source, is looked up in failWritesTo.
    if (failWritesTo.count(std::string(to))) throw FileError(error_number::kDiskFull, "Disk full");
    inner_.keepAs(from, to);
}

namespace {

void failIfChosen(const std::set<std::string>& chosen, std::string_view n) {
    // Throws before the inner folder is called, so the chosen file is left as it was on disk.
    if (chosen.count(std::string(n)))
        throw FileError(error_number::kPathFileAccess, "Path/File access error");
}

}  // namespace

void FailingDataFolder::ensureExists(std::string_view n) {
    failIfChosen(failCreating, n);
    inner_.ensureExists(n);
}

void FailingDataFolder::remove(std::string_view n) {
    failIfChosen(failRemoving, n);
    inner_.remove(n);
}

std::optional<std::string> FailingDataFolder::moveIntoFolder(std::string_view n, std::string_view f) {
    failIfChosen(failMoving, n);
    return inner_.moveIntoFolder(n, f);
}

std::string supplyChapterTable() {
    std::ifstream in(std::string(KEYBOOK_DATA_DIR) + "/CVChapters.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string registrationLine(const std::string& call, const std::string& chapter, long utc) {
    return formatQuotedLine(std::vector<QuotedField>{
               call, chapter, "1 Main St", "OH", "59", "JOE", "Buckeye", "Columbus", "43004",
               "2026", utc, "joe@example.org"}) +
           "\r\n";
}

Harness::Harness() { build(); }

void Harness::build() {
    // Only window and keybook are replaced; every other fake is a harness member and keeps its
    // scripts and counts across a rebuild.
    window = std::make_unique<FakeWindow>();
    keybook = std::make_unique<Keybook>(
        Platform{*window, dialogs, files, clock, app, registration, serial, keyingClock, threadPriority,
                 makeRig, rigOverride, &contactTable, makeKeyer, keyerOverride,
                 [](const std::string& device) -> std::unique_ptr<ByteLink> {
                     return std::make_unique<PosixByteLink>(device);
                 },
                 &receivedFiles, makeSound});
    // The handlers reach the Keybook through the keybook member, so they call whichever Keybook
    // build made last.
    window->onGotFocus = [this](Control c) { keybook->gotFocus(c); };
    window->onLostFocus = [this](Control c) { keybook->lostFocus(c); };
}

void writeReceivedLogs(const TempFolder& received) {
    received.write("W1AW.log",
                   "START-OF-LOG: 3.0\r\nCALLSIGN: W1AW\r\n"
                   "QSO: 14030 CW 2026-06-13 1403 W1AW          599 123 BOB        W6XX          599 302 ANN\r\n"
                   "QSO: 14030 CW 2026-06-13 1450 W1AW          599 123 BOB        K9NEW         599 210 NED\r\n"
                   "END-OF-LOG:\r\n");
    received.write("notes.txt", "a letter to the log manager\r\n");
    // The subfolder is made first, because an ofstream does not create missing folders.
    std::filesystem::create_directory(received.path() / "W6XX");
    received.write("W6XX/LogOnFile.txt",
                   "\"W6XX\",\"302\",\"1 Main St\",\"CA\",\"599\",\"ANN\",\"Lake Feeder\",\"Town\",\"90000\",\"2026\",8,\"\"\r\n");
    received.write("W6XX/cvqsolog.txt",
                   QsoRecord::fromFields({"W1AW", "599", "599", "123", "BOB", "20", "CW", "06/13/2026", "14:03", ""})
                           .toLine() + "\r\n" +
                       QsoRecord::fromFields({"W1AW", "599", "599", "123", "BOB", "40", "CW", "06/14/2026", "02:15", ""})
                           .toLine() + "\r\n");
    received.write("W6XX/KeybookSubmission.txt", "\"LOW\",\"FIXED\",\"ONE\",\"NON-ASSISTED\",\"CA\",\"\","
                                                 "\"2026-06-13 1400\",\"2026-06-14 0200\"\r\n");
}

void seedRegistered(const TempFolder& folder) {
    folder.write("CVChapters.txt", supplyChapterTable());
    folder.write("LogOnFile.txt", registrationLine());
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
}

void Harness::seedRegistered() { test::seedRegistered(folder); }

void Harness::load() { keybook->Form_Load(); }

void Harness::reload() {
    // The data folder and the fakes stay as they are, so the files written before the reload are
    // what Form_Load finds.
    build();
    load();
}

void Harness::type(Control box, const std::string& text) {
    // Each character goes through keyPress only: a zero return drops it, any other return is
    // appended in its place. The text is set once at the end, which clears the box's selection. No
    // keyUp is sent.
    window->setFocus(box);
    std::string now = window->text(box);
    for (char c : text) {
        int got = keybook->keyPress(box, static_cast<unsigned char>(c));
        if (got != 0) now += static_cast<char>(got);
    }
    window->setText(box, now);
}

void Harness::keys(const std::string& text) {
    // On failure ASSERT_TRUE returns from this function, so nothing is typed while no box is
    // focused.
    ASSERT_TRUE(window->focused().has_value()) << "no box has the cursor";
    const Control box = *window->focused();
    for (char c : text) {
        // Backspace bypasses keyPress, but keyUp is still sent with '\b', as it is for every
        // character.
        if (c == '\b') window->backspace(box);
        else if (int got = keybook->keyPress(box, static_cast<unsigned char>(c)); got != 0)
            window->insertTyped(box, static_cast<char>(got));
        keybook->keyUp(box, static_cast<unsigned char>(c));
    }
}

void Harness::typeContact(const std::string& call, const std::string& sent, const std::string& rcvd,
                          const std::string& chapter, const std::string& name,
                          const std::string& comment) {
    ASSERT_EQ(window->focused(), Control::txtCallsign) << "a contact is typed from the call box";
    keys(call);
    for (const std::string* typed : {&sent, &rcvd, &chapter}) {
        tab();
        // An empty report becomes a Backspace that erases the selected default: sent "" and rcvd
        // "599" give Tab, '\b', Tab, "599".
        keys(typed->empty() ? "\b" : *typed);
    }
    tab();
    keys(name);
    // With no comment, the cursor stays in the name box.
    if (comment.empty()) return;
    tab();
    keys(comment);
}

bool Harness::waitForWindow(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // Posted work runs before each check of `done`, and the loop then sleeps 5 ms, so a result
        // posted at any time before the deadline is still seen.
        window->runPosted();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void Harness::tab(int times) {
    for (int i = 0; i < times; ++i) window->pressTab();
}

void Harness::fillEntry(const std::string& call, const std::string& sent, const std::string& rcvd,
                        const std::string& chapter, const std::string& name,
                        const std::string& comment) {
    // setText runs no focus or key handlers and clears each box's selection. The date and time
    // boxes always get 12/07/2026 and 15:30.
    window->setText(Control::txtCallsign, call);
    window->setText(Control::txtYears, sent);
    window->setText(Control::txtRptRcv, rcvd);
    window->setText(Control::txtChapter, chapter);
    window->setText(Control::txtName, name);
    window->setText(Control::txtComment, comment);
    window->setText(Control::txtDate, "12/07/2026");
    window->setText(Control::txtTime, "15:30");
}

}  // namespace keybook::test
