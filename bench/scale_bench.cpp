// A contest at scale: a log of 20,000 contacts and a history of 100,000 stations. Each
// operation runs in a fresh child process, which prints how long the operation took; the
// parent adds the child's peak memory. Figures are printed, not asserted.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/edit/contact_editor.h"
#include "logbook/data_files.h"
#include "tools/log_review.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

constexpr int kLogRecords = 20000;
constexpr int kHistoryStations = 100000;

std::string call(const char* prefix, int i) {
    return prefix + std::to_string(i % 10) + static_cast<char>('A' + (i / 10) % 26) +
           static_cast<char>('A' + (i / 260) % 26) + std::to_string(i / 6760);
}

void seed(Harness& h) {
    h.seedRegistered();
    std::string log, history;
    for (int i = 0; i < kLogRecords; ++i) {
        const char* modes[] = {"PHN", "CW", "DIG"};
        const char* bands[] = {"20", "40", "80", "15"};
        const std::string chapter = std::to_string(1 + i % 60);
        log += QsoRecord::fromFields({call("W", i), "59", "59", std::string(3 - chapter.size(), '0') + chapter,
                                      "ANN", bands[i % 4], modes[i % 3], "12/06/2026", "10:00",
                                      i % 50 == 0 ? "BNCV" : ""}).toLine() + "\r\n";
    }
    for (int i = 0; i < kHistoryStations; ++i) history += "\"" + call("K", i) + "\",\"012\",\"BOB\"\r\n";
    history += "\"VE3ZZZ\",\"042\",\"LAST\"\r\n";
    h.folder.write("cvqsolog.txt", log);
    h.folder.write("cvhistory.txt", history);
}

using Clock = std::chrono::steady_clock;

// KEYBOOK_BENCH_ONLY=text runs only the operations whose name holds the text, so a profiler
// sees one of them alone.
bool chosen(const char* name) {
    const char* only = std::getenv("KEYBOOK_BENCH_ONLY");
    return only == nullptr || std::strstr(name, only) != nullptr;
}

// `prepare` runs after the load and before the clock starts.
void measure(const char* name, Harness& h, bool loadFirst, const std::function<void()>& operation,
             const std::function<void()>& prepare = {}) {
    if (!chosen(name)) return;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (loadFirst) h.load();
        if (prepare) prepare();
        const auto start = Clock::now();
        operation();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%-34s %9.1f ms", name, ms);
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::printf("   peak memory %7.1f MiB\n", usage.ru_maxrss / 1024.0);
}

}  // namespace
}  // namespace keybook::test

int main() {
    using namespace keybook;
    using namespace keybook::test;
    Harness h;
    seed(h);
    std::printf("log %d contacts, history %d stations\n", kLogRecords, kHistoryStations);
    for (int i = 0; i < 8; ++i) h.dialogs.answerNo("");  // whatever a step asks
    // What a child holds before it does anything (inherited from this harness): the floor
    // of the peak-memory column.
    measure("nothing (baseline)", h, false, [] {});
    measure("start-up (Form_Load)", h, false, [&] { h.load(); });
    measure("call-sign check (history hit)", h, true, [&] {
        h.window->setText(Control::txtCallsign, "VE3ZZZ");
        h.keybook->txtCallsign_LostFocus();
    });
    measure("call-sign check (earlier contacts)", h, true, [&] {
        h.window->setText(Control::txtCallsign, call("W", 12345));
        h.keybook->txtCallsign_LostFocus();
    });
    measure("recount", h, true, [&] { h.keybook->recount(false); });
    measure("report (To File)", h, true, [&] {
        h.keybook->timerTick(TimerId::Timer1);
        h.keybook->mnuToFile_Click();
    });
    measure("log search W1*", h, true, [&] {
        h.window->setText(Control::txtCallsign, "W1*");
        h.keybook->mnuSearchLog_Click();
    });
    measure("Edit Contacts: open the table", h, true, [&] { h.keybook->mnuEditContacts_Click(); });
    // The save checks every contact, keeps the old log as the backup under a second name,
    // writes the new log (synced), then recounts; counted files the log still agrees with
    // are not rewritten. The table is open and the edit made before the clock starts; the
    // figure is what the operator waits for after pressing Save.
    measure("Edit Contacts: save one edit", h, true,
            [&] {
                if (!h.keybook->contactEditor()->save()) std::printf("(the save failed) ");
            },
            [&] {
                h.keybook->mnuEditContacts_Click();
                h.keybook->contactEditor()->setCell(10000, ContactColumn::Name, "BOB");
            });
    measure("review (Review Log)", h, true, [&] { reviewLog(readReviewInput(h.files)); });
    return 0;
}
