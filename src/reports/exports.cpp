/*
 * Lays out a log as Cabrillo 3.0 or ADIF 3.1 text, and holds the field readers both formats share.
 * Each record is judged the same way in each path: readQsoMoment must parse its date and time,
 * bandOf must find its band and modeOf its mode. A record that fails any of these is reported by
 * its 1-based number in badRecords. In Cabrillo it is written as an X-QSO: line, in ADIF it is
 * left out, and unreadableRecords lists it. Text bound for either file passes through toAscii, so
 * byte counts equal character counts, which the ADIF length prefixes rely on. Neither builder
 * writes a file; both return text with CR LF line ends.
 */
#include "reports/exports.h"

#include <cstdio>

#include "logbook/band_mode.h"
#include "logbook/registration_record.h"
#include "reports/submission_report.h"
#include "logbook/cp1252.h"

namespace keybook {
namespace {

// A registration field read through reg::field, with blanks around it trimmed.
std::string field(const std::vector<std::string>& station, int i) {
    return trimBlanks(reg::field(station, i));
}

// Reads exactly count decimal digits starting at pos into value. Returns false when the span runs
// past the end or holds a non-digit, and value then keeps the partial number; the two digits "07"
// give 7.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > s.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Null when the record's band code names no band, which every caller treats as an unreadable
// record.
const BandDef* bandOf(const QsoRecord& r) {
    const std::optional<Band> band = bandOfCode(r.band);
    return band ? &def(*band) : nullptr;
}

const ModeDef* modeOf(const QsoRecord& r) {
    const std::optional<Mode> mode = modeOfCode(r.mode);
    return mode ? &def(*mode) : nullptr;
}

// "CW", "PH" or "DG" for Cabrillo; empty for a mode the log does not know.
std::string cabrilloMode(const QsoRecord& r) {
    const ModeDef* mode = modeOf(r);
    return mode ? std::string(mode->cabrillo) : std::string();
}

// Cabrillo call signs hold only A-Z, 0-9 and "/".
std::string cabrilloCall(std::string_view call) {
    std::string out;
    // Accents are dropped first by toAscii, then letters are upper-cased, so " k1ab/m " becomes
    // "K1AB/M"; blanks, hyphens and any other characters are dropped.
    for (char c : toAscii(trimBlanks(call))) {
        c = static_cast<char>(toUpperCp1252(static_cast<unsigned char>(c)));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/') out += c;
    }
    // A call with nothing left prints as "-", so the QSO line keeps its count of tokens.
    return out.empty() ? "-" : out;
}

// One token of a QSO line: blanks inside become hyphens, nothing becomes "-".
std::string token(std::string_view text) {
    // "New York" gives "New-York", so a blank inside a value cannot split one Cabrillo token into
    // two.
    std::string out = toAscii(trimBlanks(text));
    for (char& c : out)
        if (c == ' ') c = '-';
    return out.empty() ? "-" : out;
}

// Pads on the right up to width but never cuts, so a longer value pushes the rest of the QSO line
// to the right.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// When every record with a readable mode shares one mode, that mode's cabrilloCategory becomes
// CATEGORY-MODE. Two different modes, or no readable mode at all, give "MIXED". Records with
// unknown modes are skipped, so a CW log with one unreadable mode still reports CW's category.
std::string categoryMode(const std::vector<QsoRecord>& log) {
    const ModeDef* only = nullptr;
    for (const QsoRecord& r : log) {
        const ModeDef* mode = modeOf(r);
        if (!mode) continue;
        if (only && only != mode) return "MIXED";
        only = mode;
    }
    return only ? std::string(only->cabrilloCategory) : "MIXED";
}

// Writes one field as <NAME:length>value followed by a blank, so "K1AB" as CALL gives
// "<CALL:4>K1AB ". The length counts bytes, so callers pass values through toAscii first. An empty
// value writes nothing, so absent fields are left out rather than written with length zero.
void adifField(std::string& out, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    out += '<';
    out += name;
    out += ':' + std::to_string(value.size()) + '>';
    out += value;
    out += ' ';
}

}  // namespace

// Control bytes below 0x20 other than tab are dropped, as are bytes 0x80 to 0xBF. Bytes from 0xC0
// up are looked up in kPlain by their offset from 0xC0, and a zero entry drops the byte.
std::string toAscii(std::string_view text) {
    // Latin-1 letters 0xC0..0xFF without their accents; 0 where a letter has no plain form.
    static constexpr char kPlain[] =
        "AAAAAAACEEEEIIII" "DNOOOOO" "x" "0UUUUYTs"   // 0xC0..0xDF (0xD7 times, 0xD8 slashed zero)
        "aaaaaaaceeeeiiii" "dnooooo" "\0" "ouuuuyty";  // 0xE0..0xFF (0xF7 division)
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            if (c >= 0x20 || c == '\t') out += static_cast<char>(c);
        } else if (c >= 0xC0) {
            char plain = kPlain[c - 0xC0];
            // Overrides the table's entry for this byte, so 0xD7 is always dropped.
            if (c == 0xD7) plain = 0;
            if (plain) out += plain;
        }
    }
    return out;
}

bool readQsoMoment(const QsoRecord& r, QsoMoment& m) {
    // Blanks around the date and time are trimmed first, so padded fields still parse.
    const std::string date = trimBlanks(r.date), time = trimBlanks(r.time);
    // The fixed shape is checked before any digits: ten characters with '/' at offsets 2 and 5,
    // and five characters with ':' at offset 2.
    if (date.size() != 10 || date[2] != '/' || date[5] != '/' || time.size() != 5 || time[2] != ':')
        return false;
    if (!digitsAt(date, 0, 2, m.month) || !digitsAt(date, 3, 2, m.day) || !digitsAt(date, 6, 4, m.year) ||
        !digitsAt(time, 0, 2, m.hour) || !digitsAt(time, 3, 2, m.minute))
        return false;
    // Only ranges are checked: any month accepts days 1 to 31, hours must be 0 to 23 and minutes 0
    // to 59.
    return m.month >= 1 && m.month <= 12 && m.day >= 1 && m.day <= 31 && m.hour < 24 && m.minute < 60;
}

ExportResult buildCabrillo(const ExportInput& in) {
    const auto& reg = in.registration;
    // The own call is cleaned once and reused in CALLSIGN, as the fallback for OPERATORS and in
    // every QSO line.
    const std::string ownCall = cabrilloCall(field(reg, reg::kCall));
    ExportResult result;
    std::string& t = result.text;
    // A header with an empty value is left out, which is how blank SubmissionDetails fields drop
    // their lines.
    auto header = [&](std::string_view tag, const std::string& value) {
        if (!value.empty()) t += std::string(tag) + ": " + toAscii(value) + "\r\n";
    };
    t += "START-OF-LOG: 3.0\r\n";
    header("CALLSIGN", ownCall);
    header("CONTEST", std::string(kCabrilloContest));
    header("CATEGORY-OPERATOR", "SINGLE-OP");
    header("CATEGORY-BAND", "ALL");
    header("CATEGORY-MODE", categoryMode(in.log));
    header("CATEGORY-ASSISTED", in.details.assisted);
    header("CATEGORY-POWER", in.details.power);
    header("CATEGORY-STATION", in.details.station);
    header("CATEGORY-TRANSMITTER", in.details.transmitter);
    header("LOCATION", in.details.location);
    header("OPERATORS", in.details.operators.empty() ? ownCall : in.details.operators);
    // Uses the same reportScore as the submission report, bonus calls included, so both files
    // claim one final number.
    header("CLAIMED-SCORE",
           std::to_string(reportScore(in.totals.counters, in.totals.bonusCalls.size()).final));
    header("CLUB", field(reg, reg::kChapterName));
    header("NAME", field(reg, reg::kName));
    header("ADDRESS", field(reg, reg::kAddress));
    header("ADDRESS-CITY", field(reg, reg::kCity));
    header("ADDRESS-STATE-PROVINCE", field(reg, reg::kState));
    header("ADDRESS-POSTALCODE", field(reg, reg::kZip));
    header("EMAIL", field(reg, reg::kEmail));
    header("CREATED-BY", std::string(kProgramName) + " " + std::string(kProgramVersion));

    // The own chapter and name are the same on every line, so they are made into tokens once.
    const std::string ownChapter = token(field(reg, reg::kChapter));
    const std::string ownName = token(field(reg, reg::kName));
    for (std::size_t i = 0; i < in.log.size(); ++i) {
        const QsoRecord& r = in.log[i];
        QsoMoment m;
        const BandDef* band = bandOf(r);
        const std::string mode = cabrilloMode(r);
        const bool readable = readQsoMoment(r, m);
        // Decides between QSO: and X-QSO:, using the same test as unreadableRecords.
        const bool whole = readable && band && !mode.empty();
        char when[32];
        // A readable moment prints as yyyy-mm-dd hhmm; otherwise the raw date and time are written
        // as tokens, so the record can still be found.
        if (readable) std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", m.year, m.month, m.day, m.hour, m.minute);
        else std::snprintf(when, sizeof when, "%s %s", token(r.date).c_str(), token(r.time).c_str());
        char freq[8];
        // The band's Cabrillo frequency is right-aligned in five columns; an unknown band prints
        // as four blanks and "-".
        std::snprintf(freq, sizeof freq, "%5s", band ? std::string(band->cabrillo).c_str() : "-");
        // Field order is frequency, mode, date and time, own call, sent report, own chapter and
        // own name, then the other station's call, report, chapter and name. Padding keeps the
        // columns aligned only while values fit their widths.
        std::string line = std::string(whole ? "QSO: " : "X-QSO: ") + freq + " " +
                           padded(mode.empty() ? "-" : mode, 2) + " " + when + " " +
                           padded(ownCall, 13) + " " + padded(token(r.sentReport), 3) + " " +
                           padded(ownChapter, 3) + " " + padded(ownName, 10) + " " +
                           padded(cabrilloCall(r.call), 13) + " " + padded(token(r.rcvReport), 3) + " " +
                           padded(token(r.chapter), 3) + " " + token(r.name);
        t += line + "\r\n";
        // Record numbers are 1-based, so the first record of the log is reported as 1.
        if (!whole) result.badRecords.push_back(i + 1);
    }
    t += "END-OF-LOG:\r\n";
    return result;
}

namespace {

// ADIF 3.1's modes for data (not voice, image or CW), then the submodes most often meant.
constexpr AdifMode kDigitalModes[] = {
    {"ARDOP", ""},  {"CHIP", ""},    {"CLO", ""},    {"CONTESTI", ""}, {"DOMINO", ""},
    {"FSK441", ""}, {"FT8", ""},     {"HELL", ""},   {"ISCAT", ""},    {"JT4", ""},
    {"JT6M", ""},   {"JT9", ""},     {"JT44", ""},   {"JT65", ""},     {"MFSK", ""},
    {"MSK144", ""}, {"MT63", ""},    {"OLIVIA", ""}, {"OPERA", ""},    {"PAC", ""},
    {"PAX", ""},    {"PKT", ""},     {"PSK", ""},    {"PSK2K", ""},    {"Q15", ""},
    {"QRA64", ""},  {"ROS", ""},     {"RTTY", ""},   {"RTTYM", ""},    {"T10", ""},
    {"THOR", ""},   {"THRB", ""},    {"TOR", ""},    {"V4", ""},       {"WINMOR", ""},
    {"WSPR", ""},   {"MFSK", "FT4"}, {"MFSK", "JS8"}, {"MFSK", "Q65"}, {"MFSK", "FST4"},
    {"PSK", "PSK31"}, {"PSK", "PSK63"}, {"PSK", "PSK125"}, {"PSK", "QPSK31"},
};

// An entry is matched by its submode when it has one, so {"PSK","PSK31"} answers to "PSK31", while
// "PSK" alone matches the plain PSK entry.
std::string_view nameOf(const AdifMode& m) { return m.submode.empty() ? m.mode : m.submode; }

}  // namespace

std::optional<AdifMode> adifDigitalMode(std::string_view name) {
    // Only ASCII letters are upper-cased, so " psk31 " matches PSK31; the first table entry with
    // that name wins.
    std::string upper = trimBlanks(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const AdifMode& m : kDigitalModes)
        if (nameOf(m) == upper) return m;
    return std::nullopt;
}

// Names come in table order, plain data modes first, each separated by ", ".
std::string adifDigitalModeList() {
    std::string list;
    for (const AdifMode& m : kDigitalModes) {
        if (!list.empty()) list += ", ";
        list += nameOf(m);
    }
    return list;
}

// Uses the same test as buildCabrillo's whole records, so these are exactly the numbers written as
// X-QSO: lines.
std::vector<std::size_t> unreadableRecords(const std::vector<QsoRecord>& log) {
    std::vector<std::size_t> bad;
    for (std::size_t i = 0; i < log.size(); ++i) {
        QsoMoment m;
        if (!readQsoMoment(log[i], m) || !bandOf(log[i]) || cabrilloMode(log[i]).empty())
            bad.push_back(i + 1);
    }
    return bad;
}

ExportResult buildAdif(const ExportInput& in, std::string_view digitalMode,
                       std::string_view createdTimestamp) {
    ExportResult result;
    std::string& t = result.text;
    // Text before the first tag is free header text; the header ends at <EOH>.
    t += "ADIF export of a Keybook log\r\n";
    adifField(t, "ADIF_VER", "3.1.0");
    adifField(t, "PROGRAMID", kProgramName);
    adifField(t, "PROGRAMVERSION", kProgramVersion);
    adifField(t, "CREATED_TIMESTAMP", createdTimestamp);
    t += "<EOH>\r\n";
    const std::string station = cabrilloCall(field(in.registration, reg::kCall));
    const std::string ownChapter = toAscii(field(in.registration, reg::kChapter));
    for (std::size_t i = 0; i < in.log.size(); ++i) {
        const QsoRecord& r = in.log[i];
        QsoMoment m;
        const BandDef* band = bandOf(r);
        const ModeDef* contestMode = modeOf(r);
        // The log keeps only "DIG"; ADIF wants the mode itself, which the operator names.
        const std::optional<AdifMode> data = adifDigitalMode(digitalMode);
        // A log mode with no ADIF name of its own is the digital one, and its ADIF mode comes from
        // the operator's name instead. When that name is unknown, mode stays empty, so every
        // digital record is counted bad and left out.
        const bool digital = contestMode && contestMode->adif.empty();
        const std::string mode = !contestMode ? ""
                                 : digital    ? (data ? std::string(data->mode) : "")
                                              : std::string(contestMode->adif);
        // A skipped record writes nothing, so its number appears only in badRecords.
        if (!readQsoMoment(r, m) || !band || mode.empty()) {
            result.badRecords.push_back(i + 1);
            continue;
        }
        char date[16], time[8];
        // ADIF dates are yyyymmdd and times hhmm, both zero-padded.
        std::snprintf(date, sizeof date, "%04d%02d%02d", m.year, m.month, m.day);
        std::snprintf(time, sizeof time, "%02d%02d", m.hour, m.minute);
        adifField(t, "CALL", cabrilloCall(r.call));
        adifField(t, "CONTEST_ID", kCabrilloContest);
        adifField(t, "QSO_DATE", date);
        adifField(t, "TIME_ON", time);
        adifField(t, "BAND", band->adif);
        adifField(t, "MODE", mode);
        // Reached only with data set, because a digital record with an unknown name was skipped
        // above. For a plain mode the submode is empty, so adifField writes no SUBMODE.
        if (digital) adifField(t, "SUBMODE", data->submode);
        adifField(t, "RST_SENT", toAscii(trimBlanks(r.sentReport)));
        adifField(t, "RST_RCVD", toAscii(trimBlanks(r.rcvReport)));
        adifField(t, "NAME", toAscii(trimBlanks(r.name)));
        adifField(t, "COMMENT", toAscii(trimBlanks(r.comment)));
        // SRX_STRING carries the chapter received and STX_STRING the own chapter sent.
        adifField(t, "SRX_STRING", toAscii(trimBlanks(r.chapter)));
        adifField(t, "STX_STRING", ownChapter);
        adifField(t, "STATION_CALLSIGN", station);
        t += "<EOR>\r\n";
    }
    return result;
}

}  // namespace keybook
