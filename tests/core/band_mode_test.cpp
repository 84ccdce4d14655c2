// The dial frequency and the rig's mode as the band and mode choosers show them.

#include <gtest/gtest.h>

#include <string>

#include "logbook/band_mode.h"

namespace keybook {
namespace {

TEST(BandOfFrequency, EdgesBelongToTheBandAndGapsToNone) {
    struct Case {
        long long hertz;
        std::optional<std::string_view> band;
    };
    const Case cases[] = {
        {1'799'999, std::nullopt}, {1'800'000, "160"}, {2'000'000, "160"}, {2'000'001, std::nullopt},
        {3'500'000, "80"},         {4'000'000, "80"},  {7'000'000, "40"},  {7'300'000, "40"},
        {7'300'001, std::nullopt}, {10'110'000, std::nullopt},  // 30 m is no contest band
        {14'000'000, "20"},        {14'350'000, "20"}, {14'350'100, std::nullopt},
        {21'450'000, "15"},        {28'000'000, "10"}, {29'700'000, "10"}, {50'000'000, "6"},
        {54'000'000, "6"},         {144'000'000, "2"}, {148'000'000, "2"}, {0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Band> band = bandOfFrequency(c.hertz);
        ASSERT_EQ(band.has_value(), c.band.has_value()) << c.hertz;
        if (band) {
            EXPECT_EQ(def(*band).chooser, *c.band) << c.hertz;
        }
    }
}

TEST(ModeOfRigMode, VoiceIsPhoneKeyingIsCwAndDataIsDigital) {
    struct Case {
        const char* rigMode;
        std::optional<std::string_view> mode;
    };
    const Case cases[] = {
        {"CW", "CW"},      {"CWR", "CW"},      {"USB", "PHN"},    {"LSB", "PHN"},
        {"AM", "PHN"},     {"FM", "PHN"},      {"WFM", "PHN"},    {"AMS", "PHN"},
        {"FMN", "PHN"},    {"RTTY", "DIG"},    {"RTTYR", "DIG"},  {"PKTUSB", "DIG"},
        {"PKTLSB", "DIG"}, {"PKTFM", "DIG"},   {"", std::nullopt}, {"None", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Mode> mode = modeOfRigMode(c.rigMode);
        ASSERT_EQ(mode.has_value(), c.mode.has_value()) << c.rigMode;
        if (mode) {
            EXPECT_EQ(def(*mode).chooser, *c.mode) << c.rigMode;
        }
    }
}

// The log stores a chooser's text fitted to three characters; both read back as the same
// band or mode, and the table is in the choosers' order, so def(band) is that band's line.
TEST(BandModeCodes, ChooserTextAndStoredCodeReadBackAsTheSameBandOrMode) {
    for (const BandDef& d : kBandDefs) {
        EXPECT_EQ(def(d.band).chooser, d.chooser);
        EXPECT_EQ(bandOfCode(d.chooser), d.band) << d.chooser;
        EXPECT_EQ(bandOfCode(std::string(d.chooser) + std::string(3 - d.chooser.size(), ' ')), d.band) << d.chooser;
    }
    for (const ModeDef& d : kModeDefs) {
        EXPECT_EQ(def(d.mode).chooser, d.chooser);
        EXPECT_EQ(modeOfCode(d.chooser), d.mode);
        EXPECT_EQ(modeOfCode(std::string(d.chooser) + std::string(3 - d.chooser.size(), ' ')), d.mode);
    }
    EXPECT_EQ(bandOfCode("UV "), Band::b2);  // the counter grid's name, found in older logs
    for (const char* unknown : {"", "17", "17 ", "1600", "ph", "SSB", "cw"}) {
        EXPECT_EQ(bandOfCode(unknown), std::nullopt) << unknown;
        EXPECT_EQ(modeOfCode(unknown), std::nullopt) << unknown;
    }
}

TEST(KilohertzText, OneDecimalAndThousandsSeparated) {
    EXPECT_EQ(kilohertzText(14'025'000), "14,025.0");
    EXPECT_EQ(kilohertzText(7'025'050), "7,025.1");
    EXPECT_EQ(kilohertzText(1'810'000), "1,810.0");
    EXPECT_EQ(kilohertzText(144'200'000), "144,200.0");
    EXPECT_EQ(kilohertzText(999'900), "999.9");
}

}  // namespace
}  // namespace keybook
