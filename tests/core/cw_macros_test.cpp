// Macros in the message memories: what a memory keys for the boxes and registration of the
// moment, and which memories CW/IN refuses.
#include <gtest/gtest.h>

#include "keyer/cw_macros.h"

namespace keybook::test {
namespace {

// Fields in order: call, own call, own name, own chapter, report, name. The EveryMacro case shows
// this: {CALL} gives K4ABC, {MYCALL} N0CALL, {MYNAME} JOE, {MYCHAPTER} 012, {RST} 599 and {NAME}
// ANN.
const MacroValues kValues{"K4ABC", "N0CALL", "JOE", "012", "599", "ANN"};

struct Expansion {
    const char* name;
    const char* memory;
    MacroValues values;
    const char* keyed;
    // PrintTo makes failure output show the case name instead of a byte dump of the struct.
    friend void PrintTo(const Expansion& e, std::ostream* os) { *os << e.name; }
};

class Expanding : public testing::TestWithParam<Expansion> {};

TEST_P(Expanding, GivesTheTextToKey) {
    EXPECT_EQ(expandMacros(GetParam().memory, GetParam().values), GetParam().keyed);
}

MacroValues withCall(const char* call) {
    MacroValues v = kValues;
    v.call = call;
    return v;
}

// An unknown or unclosed macro drops out together with one neighbouring blank, so "{CALL} {FOO}
// 599" keys "K4ABC 599" rather than leaving two blanks. An open brace takes its text up to the
// next blank or brace. A value is inserted as it stands and is not scanned again.
INSTANTIATE_TEST_SUITE_P(
    Cases, Expanding,
    testing::Values(
        Expansion{"PlainTextStaysAsItIs", "UR NR?", kValues, "UR NR?"},
        Expansion{"EveryMacro", "{CALL} {RST} {MYCHAPTER} {MYNAME} DE {MYCALL} TU {NAME}",
                  kValues, "K4ABC 599 012 JOE DE N0CALL TU ANN"},
        Expansion{"NamesInAnyCase", "{call} {Rst}", kValues, "K4ABC 599"},
        Expansion{"AMacroTwice", "{CALL} {CALL}", kValues, "K4ABC K4ABC"},
        Expansion{"AMacroInsideAWord", "R{RST}", kValues, "R599"},
        Expansion{"AnEmptyCallBoxGivesNothing", "{CALL} 599", withCall(""), "599"},
        Expansion{"AnEmptyValueLeavesOneBlank", "{CALL} {NAME} 599",
                  MacroValues{"K4ABC", "", "", "", "", ""}, "K4ABC 599"},
        Expansion{"SlashedZerosInTheCallAreZeros", "{CALL}", withCall("K\xD8""AB\xF8"), "K0AB0"},
        Expansion{"SlashedZerosElsewhereStay", "{NAME} \xD8", kValues, "ANN \xD8"},
        Expansion{"AnUnknownMacroIsLeftOutWithOneBlank", "{CALL} {FOO} 599", kValues, "K4ABC 599"},
        Expansion{"AnUnknownMacroFirstTakesTheBlankAfterIt", "{FOO} 599", kValues, "599"},
        Expansion{"AnUnknownMacroLastTakesTheBlankBeforeIt", "TU {FOO}", kValues, "TU"},
        Expansion{"AnOpenBraceTakesItsWordOnly", "TU {CALL 599 73", kValues, "TU 599 73"},
        Expansion{"AnOpenBraceEndsAtTheNextBrace", "TU {CALL 5{RST}", kValues, "TU 5599"},
        Expansion{"AnOpenBraceAtTheEndIsLeftOut", "TU {CALL", kValues, "TU"},
        Expansion{"AStrayClosingBraceIsLeftOut", "TU} 73", kValues, "TU 73"},
        Expansion{"ADoubledClosingBrace", "{CALL}} 599", kValues, "K4ABC 599"},
        Expansion{"AValueHoldingBracesIsNotExpandedAgain", "{NAME}",
                  MacroValues{"", "", "", "", "", "{CALL}"}, "{CALL}"}),
    [](const auto& info) { return std::string(info.param.name); });

// unknownMacro returns the first piece it cannot read, with its braces as typed: an empty or
// blank-led name, an open brace up to the next blank or brace, a stray closing brace with its
// word, or a lone extra brace. An empty result means every macro is known.
TEST(Macros, UnknownMacroNamesTheFirstOneNotKnown) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"UR NR?", std::nullopt},
        {"{CALL} 599 {MYCHAPTER} {MYNAME}", std::nullopt},
        {"{call} {rst}", std::nullopt},
        {"{CALL} {FOO} {BAR}", "{FOO}"},
        {"{}", "{}"},
        {"{ CALL}", "{ CALL}"},
        {"{CALL", "{CALL"},
        {"TU {CALL 599", "{CALL"},
        {"CALL}", "CALL}"},
        {"TU CALL} 599", "CALL}"},
        {"{CALL}} 599", "}"},
        {"{CALL{RST}}", "{CALL"},
    };
    for (const auto& [memory, unknown] : cases) EXPECT_EQ(unknownMacro(memory), unknown) << memory;
}

// Only a complete {CALL}, in any letter case, counts; {MYCALL}, an unclosed brace and the bare
// word do not.
TEST(Macros, HoldsCallMacroFindsOnlyAWholeCallMacro) {
    EXPECT_TRUE(holdsCallMacro("TU {call} 599"));
    EXPECT_FALSE(holdsCallMacro("DE {MYCALL}"));
    EXPECT_FALSE(holdsCallMacro("{CALL"));
    EXPECT_FALSE(holdsCallMacro("CALL"));
}

}  // namespace
}  // namespace keybook::test
