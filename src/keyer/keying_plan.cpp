#include "keyer/keying_plan.h"

#include "keyer/morse_table.h"

namespace keybook {

CharacterPlan planCharacter(unsigned char ch) {
    CharacterPlan plan;
    for (char c : morsePattern(ch)) {
        const bool down = c == '1';
        if (!plan.empty() && plan.back().down == down)
            ++plan.back().units;
        else
            plan.push_back({down, 1});
    }
    return plan;
}

std::vector<CharacterPlan> planText(std::string_view text) {
    std::vector<CharacterPlan> plans;
    for (char c : text) {
        CharacterPlan plan = planCharacter(static_cast<unsigned char>(c));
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
