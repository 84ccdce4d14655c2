#pragma once
// The pure half of the keyer: text in, the DTR levels with their lengths in Morse units out.
// The keying thread plays a plan against the clock; the tests read plans without sleeping.

#include <string_view>
#include <vector>

namespace keybook {

// One stretch of the keying line at one level.
struct KeyElement {
    bool down;  // DTR asserted: key down
    int units;
    friend bool operator==(const KeyElement&, const KeyElement&) = default;
};

// One character: runs of equal pattern characters merged, always ending key up, so the
// line is released when the character ends.
using CharacterPlan = std::vector<KeyElement>;

// How long the key rests after a character and between words. The Morse table's own gaps
// are 4 and 12 units, so that "25 wpm" keys PARIS about 21 times a minute; with the
// standard gaps of 3 and 7 units PARIS is 50 units and the speed is what it says.
enum class Spacing { Table, Standard };

// Empty for a character the Morse table does not hold: it is skipped without keying.
CharacterPlan planCharacter(unsigned char ch, Spacing spacing = Spacing::Table);
// The characters of a text in order, those outside the table left out.
std::vector<CharacterPlan> planText(std::string_view text, Spacing spacing = Spacing::Table);

int unitsOf(const CharacterPlan&);
int unitsOf(const std::vector<CharacterPlan>&);

}  // namespace keybook
