#include "keyer/keying_plan.h"

#include "keyer/morse_table.h"

namespace keybook {

CharacterPlan planCharacter(unsigned char ch, Spacing spacing) {
    CharacterPlan plan;
    for (char c : morsePattern(ch)) {
        const bool down = c == '1';
        if (!plan.empty() && plan.back().down == down)
            ++plan.back().units;
        else
            plan.push_back({down, 1});
    }
    // Every character ends on its 4 units of rest and the space is 8 more: 3 and 4 make
    // the standard 3 after a character and 7 between words.
    if (spacing == Spacing::Standard && !plan.empty())
        plan.back().units -= plan.size() == 1 && !plan.back().down ? 4 : 1;
    return plan;
}

std::vector<CharacterPlan> planText(std::string_view text, Spacing spacing) {
    std::vector<CharacterPlan> plans;
    for (char c : text) {
        CharacterPlan plan = planCharacter(static_cast<unsigned char>(c), spacing);
        if (!plan.empty()) plans.push_back(std::move(plan));
    }
    return plans;
}

int unitsOf(const CharacterPlan& plan) {
    int units = 0;
    for (const KeyElement& e : plan) units += e.units;
    return units;
}

int unitsOf(const std::vector<CharacterPlan>& plans) {
    int units = 0;
    for (const CharacterPlan& p : plans) units += unitsOf(p);
    return units;
}

}  // namespace keybook
