/*
 * Lays out the three-page submission report: a summary sheet with the score, the chapters worked
 * per mode, and a numbered listing of every log record. The first two pages each end with a form
 * feed. All pages are written through one ReportPrinter, so each page begins where the previous
 * one left the print position. reportScore computes the claimed score, and buildCabrillo uses it
 * too for CLAIMED-SCORE. The file name is built from the registration's call and year, with every
 * character other than a letter, digit or '-' replaced.
 */
#include "reports/submission_report.h"

#include <algorithm>

#include "logbook/cp1252.h"
#include "logbook/registration_record.h"
#include "reports/report_printer.h"
#include "reports/report_texts.h"

namespace keybook {
namespace {

constexpr std::string_view kContestTitle = "Annual Cable Veteran QSO Party";
constexpr std::size_t kListedCommentWidth = 7;
constexpr std::size_t kChaptersPerLine = 6;

// The registration fields by their place in the record; a short record reads as empty.
class StationFields {
public:
    // Keeps only a reference to the record, so it must not outlive the vector it was built from;
    // buildSubmissionReport keeps both within one call.
    explicit StationFields(const std::vector<std::string>& fields) : fields_(fields) {}
    std::string_view operator[](int f) const { return reg::field(fields_, f); }

private:
    const std::vector<std::string>& fields_;
};

// The station block that heads the chapters page and the log listing alike.
void stationHeading(ReportPrinter& p, const StationFields& station) {
    p.at(20).text(kContestTitle).endLine();
    p.endLine();
    // A chapter name running past column 50 makes at(50) start a new line, so "Number" moves down
    // rather than overlapping it.
    p.at(3).text("Chapter  ").text(station[reg::kChapterName]).at(50).text("Number  ")
        .text(station[reg::kChapter]).endLine();
    p.endLine();
    p.at(3).text("Name   ").text(station[reg::kName]).at(50).text("Call  ").text(station[reg::kCall]).endLine();
    p.at(3).text("Exchange Sent  ").text(station[reg::kReport]).at(50).text("Year  ")
        .text(station[reg::kYear]).endLine();
}

// One score line of a mode: contacts X chapters equals the mode's score.
void modeScoreLine(ReportPrinter& p, std::string_view qsos, long contacts,
                   std::string_view chapters, long chapterCount, std::string_view equals,
                   long score) {
    // The columns are fixed: contacts at 14, chapters at 36 and score at 60. Because number()
    // writes a sign place first, the digits start one column later.
    p.at(3).text(qsos).at(14).number(contacts).at(18).text("X").at(22).text(chapters)
        .at(36).number(chapterCount).at(40).text(equals).at(60).number(score).endLine();
}

// A row of five claimed calls, numbered from `first`; unclaimed places keep their number.
void bonusCallRow(ReportPrinter& p, const std::vector<std::string>& calls, std::size_t first) {
    // Five places, 14 columns apart. With first = 1 and three claimed calls, places 4 and 5 print
    // only "4. " and "5. ".
    static constexpr int kColumns[] = {6, 20, 34, 48, 62};
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        std::size_t number = first + i;
        p.at(kColumns[i]).text(std::to_string(number) + ". ");
        // number is 1-based, so the call printed at place n is calls[n - 1].
        if (number <= calls.size()) p.text(calls[number - 1]);
    }
    p.endLine();
}

void summaryPage(ReportPrinter& p, const StationFields& station, const Counters& c,
                 const ReportScore& score, const std::vector<std::string>& claimedCalls) {
    p.endLine();
    p.at(15).text("Cable Veteran Amateur Radio Club of ").text(report_texts::kClubState).endLine();
    p.at(22).text(kContestTitle).endLine();
    p.endLine();
    p.at(30).text(std::string(station[reg::kYear]) + " Summary Sheet").endLine();
    p.endLine();
    p.at(6).text("Call Sign ").text(station[reg::kCall]).endLine();
    p.at(6).text("Name  ").text(station[reg::kName]);  // left open: the next column item breaks it
    p.at(6).text("Address ").text(station[reg::kAddress]).at(55).text("City ").text(station[reg::kCity])
        .endLine();
    p.at(6).text("State ").text(station[reg::kState]).at(35).text("ZIP ").text(station[reg::kZip]).endLine();
    p.at(6).text("Email Address ").text(station[reg::kEmail]).endLine();
    p.at(6).text("Chapter  ").text(station[reg::kChapterName]).at(55).text("Chapter # ")
        .text(station[reg::kChapter]).endLine();
    p.endLine();
    p.at(6).text("Are you participating as a Cable Veteran? _____").endLine();
    p.at(6).text("Are you participating as a Non Veteran? _____").endLine();
    p.endLines(2);
    p.at(3).text("Scoring in the Cable Veteran QSO Party is relatively simple:").endLine();
    p.endLine();
    p.at(3).text("FINAL TOTAL SCORE WILL EQUAL (CW QSOs + DIGITAL QSOs + PHONE QSOs) TIMES")
        .endLine();
    p.at(3).text("(CW CHAPTERS + DIGITAL CHAPTERS + PHONE CHAPTERS) + BONUS POINTS").endLine();
    p.endLine();
    // The CW line pairs ctot with ochptot, and the phone line pairs ptot with chptot, matching how
    // reportScore multiplies them.
    modeScoreLine(p, "CW QSOs: ", c.ctot(), "CW Chapters ", c.ochptot, "Equals CW Score: ",
                  score.cw);
    modeScoreLine(p, "DIG QSOs: ", c.dtot(), "DIG Chapters", c.dchptot, "Equals DIG Score:",
                  score.digital);
    modeScoreLine(p, "PH QSOs: ", c.ptot(), "PH Chapters ", c.chptot, "Equals PH Score: ",
                  score.phone);
    p.endLine();
    // This text ends at column 19, which is past 18, so at(18) ends this line and the totals print
    // on the next line from column 18.
    p.at(3).text("PH+CW+DIG QSOs: ");  // left open: the totals go on at column 18
    p.at(18).number(score.contacts).at(24).text("X").at(27).text("PH+CW+DIG Chptrs:")
        .at(44).number(score.chapters).at(50).text("Equals Total Score").at(71)
        .number(score.total).endLine();
    p.endLines(11);
    p.at(3).text("Total RAROV Party Score").at(53).number(score.total).endLine();
    p.endLine();
    p.at(3).text("Claimed Bonus Point Calls for explaining: What is a Cable Veteran").endLine();
    p.endLines(2);
    bonusCallRow(p, claimedCalls, 1);
    p.endLine();
    bonusCallRow(p, claimedCalls, 6);
    p.endLine();
    p.at(16).text("Bonus Points").at(53).number(score.bonusPoints).endLine();
    p.endLine();
    // The final score follows the label directly, without the sign place and trailing blank that
    // number() would add.
    p.at(6).text("Total Score Plus Bonus Points (Max 100) equals Final Score:  " +
                 std::to_string(score.final))
        .endLine();
    // The form feed and its CR LF end the summary page, so the chapters page starts on a fresh
    // line.
    p.text(ReportPrinter::kFormFeed).endLine();
}

// Six chapters to a line, each two columns into its print zone.
void chapterBlock(ReportPrinter& p, const std::vector<std::string>& chapters) {
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        // From column 1, "  " and a chapter "12" reach column 5, and nextZone then moves on to 15.
        // A name running past its zone's end skips to the following zone start, so a line can run
        // wider than six zones.
        p.twoBlanks().text(chapters[i]).nextZone();
        // The sixth chapter ends the line. A short last line stays open, and the block's first
        // trailing endLine ends it; when the count is a multiple of six, that endLine makes an
        // extra empty line instead.
        if ((i + 1) % kChaptersPerLine == 0) p.endLine();
    }
}

void chaptersPage(ReportPrinter& p, const StationFields& station, const ReportInput& in) {
    p.endLines(3);
    stationHeading(p, station);
    p.endLines(5);
    struct ModeBlock {
        std::string_view title;
        const std::vector<std::string>& chapters;
        int emptyLinesAfter;  // the first of them also ends a short last line of chapters
    };
    const ModeBlock blocks[] = {{"CW Chapters worked", in.chaptersCw, 2},
                                {"PHONE Chapters worked", in.chaptersPhone, 2},
                                {"DIGITAL Chapters worked", in.chaptersDigital, 4}};
    for (const ModeBlock& b : blocks) {
        p.at(10).text(b.title).endLine();
        p.endLine();
        chapterBlock(p, b.chapters);
        p.endLines(b.emptyLinesAfter);
    }
    p.at(3).text("Your Information:").endLine();
    p.endLine();
    p.at(3).text("Please answer the following if you can.").endLine();
    p.endLine();
    p.at(6).text("1. Do you have a Cable Veteran radio club in your chapter?").endLine();
    p.at(9).text("Yes___ No___").endLine();
    p.at(9).text("If yes, please give the name of your club: _______________________").endLine();
    p.endLine();
    p.at(6).text("2. Comments: _______________________________________________________").endLine();
    p.endLine();
    p.at(9).text("_______________________________________________________________").endLine();
    p.text("I support the Cable Veteran's goals of fellowship and community service.").endLine();
    p.endLines(2);
    p.at(6).text("Send this summary with your logs to:").endLine();
    p.endLine();
    p.at(16).text("Cable Veteran QSO Party").endLine();
    p.at(16).text(report_texts::kLogManagerNameAndCall).endLine();
    p.at(16).text(report_texts::kLogManagerStreet).endLine();
    p.at(16).text(report_texts::kLogManagerCityLine).endLine();
    p.endLines(2);
    p.at(6).text("If you send me your log and summary via email,").endLine();
    p.at(6).text("include your callsign in the name of the file.").endLine();
    p.at(6).text("For example ").text(report_texts::kExampleCall).text(station[reg::kYear])
        .text(".xxx WHERE xxx is the file name extension.").endLine();
    p.endLine();
    p.at(6).text("Email: ").text(report_texts::kLogManagerEmail).endLine();
    p.text(ReportPrinter::kFormFeed).endLine();
}

void logListingPage(ReportPrinter& p, const StationFields& station, const std::vector<QsoRecord>& log) {
    stationHeading(p, station);
    p.endLine();
    p.at(3).text("Nr").at(7).text("Date").at(20).text("UTC").at(26).text("Station").at(38)
        .text("Snt").at(43).text("Rcv").at(49).text("Chp").at(55).text("Name").at(65)
        .text("Bnd").at(69).text("Mod").at(74).text("Com").endLine();
    // Counts from 1. number() writes a sign blank first, so at(2) puts the digits from column 3.
    long position = 0;
    for (const QsoRecord& r : log) {
        // A value wider than its gap makes the next at() start a new line, so a long call or name
        // wraps the record over two lines. substr gives the whole comment when it is shorter than
        // seven characters.
        p.at(2).number(++position).at(7).text(r.date).at(19).text(r.time).at(26).text(r.call)
            .at(38).text(r.sentReport).at(43).text(r.rcvReport).at(49).text(r.chapter)
            .at(54).text(r.name).at(65).text(r.band).at(69).text(r.mode).at(74)
            .text(std::string_view(r.comment).substr(0, kListedCommentWidth)).endLine();
    }
}

}  // namespace

ReportScore reportScore(const Counters& c, std::size_t claimedBonusCalls) {
    ReportScore s;
    // Each count is widened to long before multiplying; 10 CW contacts with 4 CW chapters give a
    // CW score of 40.
    s.cw = long{c.ctot()} * c.ochptot;
    s.phone = long{c.ptot()} * c.chptot;
    s.digital = long{c.dtot()} * c.dchptot;
    s.contacts = long{c.dtot()} + c.ctot() + c.ptot();
    s.chapters = long{c.chptot} + c.ochptot + c.dchptot;
    // Summed contacts are multiplied by summed chapters, which is not the sum of the mode scores.
    // 10 CW contacts with 4 chapters and 20 phone contacts with 5 chapters give 30 × 9 = 270,
    // while the mode scores add to only 140.
    s.total = s.chapters * s.contacts;
    // Calls beyond kMaxBonusCalls earn nothing; bonusCalls holds the number actually counted.
    s.bonusCalls = std::min(claimedBonusCalls, kMaxBonusCalls);
    s.bonusPoints = kPointsPerBonusCall * static_cast<long>(s.bonusCalls);
    s.final = s.total + s.bonusPoints;
    return s;
}

std::string buildSubmissionReport(const ReportInput& in) {
    StationFields station(in.registration);
    ReportScore score = reportScore(in.counters, in.bonusCalls.size());
    // Only the counted calls, in the order claimed, are listed on the summary page.
    std::vector<std::string> claimed(in.bonusCalls.begin(),
                                     in.bonusCalls.begin() + static_cast<long>(score.bonusCalls));
    ReportPrinter p;
    // The pages always come in this order: summary, chapters, log listing.
    summaryPage(p, station, in.counters, score, claimed);
    chaptersPage(p, station, in);
    logListingPage(p, station, in.log);
    return p.take();
}

// Letters, digits and '-' are kept, kSlashedZero becomes '0', and every other byte becomes one
// '_'. The call "K1AB/M" gives "K1AB_M", and the year's characters follow under the same rule.
std::string reportFileStem(std::string_view call, std::string_view year) {
    std::string name;
    for (std::string_view part : {call, year}) {
        for (char ch : part) {
            unsigned char byte = static_cast<unsigned char>(ch);
            bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                         (byte >= '0' && byte <= '9') || byte == '-';
            if (plain) name += ch;
            else if (byte == kSlashedZero) name += '0';  // the slashed zero is the digit
            else name += '_';
        }
    }
    return name;
}

std::string submissionFileName(std::string_view call, std::string_view year) {
    return reportFileStem(call, year) + ".txt";
}

}  // namespace keybook
