/*
 * Runs a typed call through ordered rules on its first three characters, with the slashed zero
 * kept apart from the digits.
 */
#include "validation/call_plausibility.h"

#include "logbook/cp1252.h"

namespace keybook {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSlashedZero(char c) { return static_cast<unsigned char>(c) == kSlashedZero; }
int code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

bool isPlausibleCall(std::string_view call) {
    if (call.size() < 3) return false;                                  // rules 1 and 2
    const char c1 = call[0], c2 = call[1], c3 = call[2];
    if (isSlashedZero(c1) && isSlashedZero(c2)) return false;           // rule 3
    if (isSlashedZero(c2) && !isSlashedZero(c3)) return true;           // rule 4
    if (isSlashedZero(c3) && !isSlashedZero(c2)) return true;           // rule 5
    if (isDigit(c2) && isDigit(c3)) return false;                       // rule 6
    // Codes of 65 and above take 'A' and every byte above it, not only letters. "K1A" passes here,
    // while "12A" falls through to the next rule and fails.
    if (call.size() == 3 && code(c1) >= 65 && code(c3) >= 65 && isDigit(c2)) return true;  // 7
    if (isDigit(c1) && isDigit(c2)) return false;                       // rule 8
    // Codes above 57 lie beyond '9', so "KAB" fails here.
    if (code(c2) > 57 && code(c3) > 57) return false;                   // rule 9
    return true;                                                        // rule 10
}

}  // namespace keybook
