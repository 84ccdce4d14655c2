// No data file, however broken, crashes or hangs the program: each reader gets truncated
// lines, stray and missing quotes, very long lines, NUL and high bytes, a missing final line
// end and an empty file, between two good lines; the program then runs the commands that read
// it, and what can be read is read.

#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

struct Hostile {
    const char* name;
    std::string bytes;
};

std::vector<Hostile> hostileContents() {
    return {
        {"empty", ""},
        {"truncated", "\"K9ZZ\",\"5"},
        {"quote inside", "\"K9\"ZZ\",\"59\",\"x\"y\",\"042\""},
        {"missing closing quote", "\"K9ZZ,59,57,042,BOB"},
        {"long line", std::string(100000, 'A') + "," + std::string(100000, '"')},
        {"nul bytes", std::string("\"K9\0ZZ\",\"0\0\0\"", 13)},
        {"high bytes", "\"\xD8\xFF\x80\x9F\",\"\xE9\xE9\xE9\",\"\xD8\xD8\xD8\""},
        {"only commas", ",,,,,,,,,,,,,,,,,,,,,"},
        {"bare cr", "\r\r\r\"K9ZZ\"\r"},
    };
}

struct Case {
    std::string file;
    Hostile content;
    std::string good;  // a good line that must still be read around the hostile one
};

std::vector<Case> cases() {
    const std::pair<const char*, const char*> files[] = {
        {"cvqsolog.txt", R"("W1GOOD  ","59  ","59  ","042","ANN    ","20 ","PHN","12/07/2026","15:30 ","")"},
        {"CVChapters.txt", R"("042","Good Chapter")"},
        {"cvhistory.txt", R"("W2HIST","043","HAL")"},
        {"chapsworked.txt", R"("044")"},
        {"BonusCall.txt", R"("W3BONUS")"},
        {"LogOnFile.txt", nullptr},
        {"CWBuffRecord.txt", nullptr},
        {"NoGreeting.txt", nullptr},
    };
    std::vector<Case> out;
    for (auto [file, good] : files)
        for (Hostile& h : hostileContents()) out.push_back({file, h, good ? good : ""});
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.file << " with " << c.content.name; }

class HostileFiles : public testing::TestWithParam<Case> {};

TEST_P(HostileFiles, AreReadWithoutCrashOrHang) {
    const Case& c = GetParam();
    Harness h;
    h.seedRegistered();
    std::string bytes = c.content.bytes;
    if (!c.good.empty()) bytes = c.good + "\r\n" + bytes + "\r\n" + c.good + "\r\n";
    if (c.file == "CVChapters.txt") bytes += "\"999\",\"End\"\r\n";
    h.folder.write(c.file, bytes);

    for (int answer = 0; answer < 8; ++answer) h.dialogs.answerNo("");  // any question asked on the way
    h.load();
    h.keybook->timerTick(TimerId::Timer1);
    h.window->setText(Control::txtCallsign, "W2HIST");
    h.window->setFocus(Control::txtCallsign);
    h.window->setFocus(Control::txtYears);
    h.window->setText(Control::txtChapter, "42");
    h.window->setFocus(Control::txtChapter);
    h.window->setFocus(Control::txtName);
    h.pressInsert();
    h.window->setText(Control::txtCallsign, "W*");
    h.keybook->menuClicked(Menu::mnuSearchLog);
    const std::string logSearch = h.window->text(Control::txtPrevCon);
    h.keybook->menuClicked(Menu::mnuSearchHistory);
    const std::string historySearch = h.window->text(Control::txtPrevCon);
    h.keybook->menuClicked(Menu::mnuShowLogin);
    h.dialogs.answerSubmissionDetails(SubmissionDetails{"LOW", "FIXED", "ONE", "NON-ASSISTED", "OH", "", "", ""});
    h.keybook->menuClicked(Menu::mnuToCabrillo);
    h.keybook->menuClicked(Menu::mnuRecount);

    // What can be read is read: the good lines around the hostile one.
    if (c.file == "cvqsolog.txt") {
        EXPECT_GE(h.keybook->recordCount(), 2);
        EXPECT_NE(logSearch.find("W1GOOD"), std::string::npos);
    }
    if (c.file == "cvhistory.txt") {
        EXPECT_NE(historySearch.find("W2HIST   043   HAL"), std::string::npos);
    }
    if (c.file == "CVChapters.txt") {
        EXPECT_NE(h.folder.read("cvqsolog.txt").find("\"W2HIST  \""), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, HostileFiles, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.file + "_" + info.param.content.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace keybook::test
