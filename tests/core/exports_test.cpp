// Cabrillo and ADIF exports of the report fixture, compared with reviewed golden files
// (regenerate with KEYBOOK_UPDATE_GOLDEN=1 after checking a change by eye), read back by a
// small ADIF reader and by splitting the Cabrillo lines, and fed records they cannot read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "logbook/registration_record.h"
#include "os/os_data_folder.h"
#include "reports/export_files.h"
#include "support/harness.h"

namespace keybook {
namespace {

using test::TempFolder;

std::string readFile(const std::string& path) {
    // Binary mode keeps the CR LF bytes. A file that cannot be opened reads as an empty string, so
    // the later comparison fails rather than throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ExportInput fixture() {
    // The temporary folder ends when this returns, so readExportInput has to read everything the
    // exports need into the ExportInput here.
    TempFolder dir;
    for (const char* name : {"LogOnFile.txt", "cvqsolog.txt"})
        dir.write(name, readFile(std::string(KEYBOOK_GOLDEN_DIR) + "/report/" + name));
    return readExportInput(OsDataFolder(dir.path()));
}

void compareWithGolden(const std::string& name, const std::string& text) {
    const std::string path = std::string(KEYBOOK_GOLDEN_DIR) + "/export/" + name;
    // With the variable set, the new text is written as the golden file before the comparison, so
    // that run always passes.
    if (std::getenv("KEYBOOK_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, readFile(path)) << name;
}

// The fields of each ADIF record, by name.
std::vector<std::map<std::string, std::string>> readAdif(const std::string& text) {
    // Starts with one empty record, and every EOR opens the next one. The record left open after
    // the last EOR is therefore empty.
    std::vector<std::map<std::string, std::string>> records(1);
    std::size_t pos = text.find("<EOH>");
    // The first search begins one past "<EOH>" and so skips that tag. If there is no "<EOH>", npos
    // + 1 wraps to 0 and reading starts at the beginning.
    while ((pos = text.find('<', pos + 1)) != std::string::npos) {
        std::size_t close = text.find('>', pos);
        std::string tag = text.substr(pos + 1, close - pos - 1);
        if (tag == "EOR") {
            records.emplace_back();
            continue;
        }
        std::size_t colon = tag.find(':');
        // For "CALL:5" the name is CALL and the value is the 5 characters after '>'. stoul stops
        // at a second colon, so a type letter after the length is ignored.
        std::size_t length = std::stoul(tag.substr(colon + 1));
        records.back()[tag.substr(0, colon)] = text.substr(close + 1, length);
        // Resumes at the value's last character, so a '<' inside a value is never taken for a tag.
        pos = close + length;
    }
    // Drops the empty record after the final EOR. With no EOR at all, this also drops the only,
    // partly filled record.
    records.pop_back();
    return records;
}

TEST(Exports, CabrilloOfTheFixtureIsTheReviewedOne) {
    ExportResult r = buildCabrillo(fixture());
    EXPECT_TRUE(r.badRecords.empty());
    compareWithGolden("N0CALL2026.log", r.text);
}

TEST(Exports, AdifOfTheFixtureIsTheReviewedOne) {
    ExportResult r = buildAdif(fixture(), "PSK31", "20261212 150000");
    EXPECT_TRUE(r.badRecords.empty());
    compareWithGolden("N0CALL2026.adi", r.text);
}

TEST(Exports, AdifReadsBackAsTheLog) {
    const ExportInput in = fixture();
    const auto records = readAdif(buildAdif(in, "RTTY", "20261212 150000").text);
    ASSERT_EQ(records.size(), in.log.size());
    // The log's bands are three characters padded with a blank. DIG appears as RTTY, the mode
    // passed to buildAdif in this test.
    const std::map<std::string, std::string> bands = {{"160", "160m"}, {"80 ", "80m"}, {"40 ", "40m"},
                                                      {"20 ", "20m"},  {"15 ", "15m"}, {"10 ", "10m"}};
    const std::map<std::string, std::string> modes = {{"CW ", "CW"}, {"PHN", "SSB"}, {"DIG", "RTTY"}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QsoRecord& r = in.log[i];
        std::string call = trimBlanks(r.call);
        for (char& c : call)
            if (static_cast<unsigned char>(c) == 0xD8) c = '0';
        EXPECT_EQ(records[i].at("CALL"), call);
        // The log holds dates as MM/DD/YYYY and times as HH:MM, and ADIF wants YYYYMMDD and HHMM.
        EXPECT_EQ(records[i].at("QSO_DATE"), r.date.substr(6, 4) + r.date.substr(0, 2) + r.date.substr(3, 2));
        EXPECT_EQ(records[i].at("TIME_ON"), r.time.substr(0, 2) + r.time.substr(3, 2));
        EXPECT_EQ(records[i].at("BAND"), bands.at(r.band));
        EXPECT_EQ(records[i].at("MODE"), modes.at(r.mode));
        for (const auto& [name, value] : records[i])
            for (char c : value) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << name;
    }
}

TEST(Exports, CabrilloQsoLinesSplitBackIntoTheLog) {
    const ExportInput in = fixture();
    std::istringstream lines(buildCabrillo(in).text);
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("QSO:", 0) != 0) continue;
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        ASSERT_EQ(w.size(), 13u) << line;
        const QsoRecord& r = in.log.at(i++);
        EXPECT_EQ(w[3], r.date.substr(6, 4) + "-" + r.date.substr(0, 2) + "-" + r.date.substr(3, 2));
        // Only the length is compared, because the export replaces characters in the call without
        // changing how many there are.
        EXPECT_EQ(w[9].size(), trimBlanks(r.call).size());
        EXPECT_EQ(w[11], trimBlanks(r.chapter));
    }
    EXPECT_EQ(i, in.log.size());
}

TEST(Exports, UnreadableRecordsAreKeptAsXQsoOrLeftOutAndNamed) {
    ExportInput in = fixture();
    in.log.resize(3);
    in.log[1].date = "13/06/2026";  // month 13
    in.log[2].band = "   ";
    in.log[0].name = "MARY ANN";
    ExportResult cab = buildCabrillo(in);
    // Record numbers count from 1: the bad date is record 2 and the blank band is record 3.
    EXPECT_EQ(cab.badRecords, (std::vector<std::size_t>{2, 3}));
    // Record 1 is still a QSO line, its date turned into year-month-day, and its blank-containing
    // name joined with a hyphen.
    EXPECT_NE(cab.text.find("QSO: 14000 CW 2026-06-13 1402"), std::string::npos);
    EXPECT_NE(cab.text.find("MARY-ANN"), std::string::npos);
    // A record with an unreadable date is kept as an X-QSO line with its date and time text left
    // as logged. A blank band gives "-" in the frequency column.
    EXPECT_NE(cab.text.find("X-QSO:  7000 CW 13/06/2026 14:10"), std::string::npos);
    EXPECT_NE(cab.text.find("X-QSO:     - CW 2026-06-13"), std::string::npos);
    EXPECT_EQ(listOfNumbers(cab.badRecords), "2 and 3");

    ExportResult adif = buildAdif(in, "RTTY", "20261212 150000");
    EXPECT_EQ(adif.badRecords, (std::vector<std::size_t>{2, 3}));
    // ADIF leaves both bad records out instead of marking them, so only record 1 is read back.
    EXPECT_EQ(readAdif(adif.text).size(), 1u);
}

TEST(Exports, EmptyNameIsAHyphenAndModesDecideTheCategory) {
    ExportInput in = fixture();
    in.log.resize(1);
    in.log[0].name = "       ";
    const std::string text = buildCabrillo(in).text;
    EXPECT_NE(text.find("CATEGORY-MODE: CW\r\n"), std::string::npos);
    EXPECT_NE(text.find("W1AW          599 123 -\r\n"), std::string::npos);
}

TEST(Exports, AsciiOnly) {
    EXPECT_EQ(toAscii("W\xD8" "ABC"), "W0ABC");
    // Bytes with an ASCII counterpart are replaced by it, and a byte such as 0x80 with none is
    // dropped.
    EXPECT_EQ(toAscii("Jos\xE9 M\xFCller \x80"), "Jose Muller ");
}

TEST(Exports, SubmissionDetailsFillTheCabrilloCategoriesAndKeybookExportReadsThem) {
    TempFolder dir;
    for (const char* name : {"LogOnFile.txt", "cvqsolog.txt"})
        dir.write(name, readFile(std::string(KEYBOOK_GOLDEN_DIR) + "/report/" + name));
    OsDataFolder folder(dir.path());
    // Before any details are written, reading them gives nothing.
    EXPECT_FALSE(readSubmissionDetails(folder));  // never asked yet
    const SubmissionDetails details{"QRP", "PORTABLE", "ONE", "NON-ASSISTED", "OH", "N0CALL K8OP", "", ""};
    writeSubmissionDetails(folder, details);
    EXPECT_EQ(readSubmissionDetails(folder), details);

    const std::string text = buildCabrillo(readExportInput(folder)).text;
    for (const char* line : {"CATEGORY-ASSISTED: NON-ASSISTED\r\n", "CATEGORY-POWER: QRP\r\n",
                             "CATEGORY-STATION: PORTABLE\r\n", "CATEGORY-TRANSMITTER: ONE\r\n",
                             "LOCATION: OH\r\n", "OPERATORS: N0CALL K8OP\r\n",
                             "CREATED-BY: Keybook 0.1\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The category header lines must all come before the first QSO line.
    EXPECT_LT(text.find("CATEGORY-POWER"), text.find("QSO: "));
}

TEST(Exports, EveryAdifRecordNamesTheContest) {
    for (const auto& record : readAdif(buildAdif(fixture(), "RTTY", "20261212 150000").text))
        EXPECT_EQ(record.at("CONTEST_ID"), "CV-QSO-PARTY");
}

}  // namespace
}  // namespace keybook
