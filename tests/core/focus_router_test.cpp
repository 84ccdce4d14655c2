// The order of the focus steps one move runs, on the fake window the core's tests use; the
// window tests run the same table against the real Qt window.

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/focus_cases.h"

namespace keybook::test {
namespace {

using Steps = std::vector<std::string>;

class FocusOrder : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusOrder, StepsRunInTheOrderOfTheTable) {
    const FocusCase& c = GetParam();
    FakeWindow window;
    window.setFocus(c.start);
    FocusScript script(c, window);
    window.onLostFocus = [&](Control b) { script.step("lost " + std::string(controlName(b))); };
    window.onGotFocus = [&](Control b) { script.step("got " + std::string(controlName(b))); };

    window.pressTab(c.backwards);

    EXPECT_EQ(script.steps, c.steps);
    EXPECT_EQ(window.focused(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Moves, FocusOrder, testing::ValuesIn(focusCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FocusRouter, AMoveToTheBoxThatHasTheCursorRunsNothingAndLeavingForNowhereRunsLostFocus) {
    Steps steps;
    FocusRouter router([&](Control b) { steps.push_back("lost " + std::string(controlName(b))); },
                       [&](Control b) { steps.push_back("got " + std::string(controlName(b))); });
    router.moveTo(Control::txtName);
    router.moveTo(Control::txtName);
    router.moveTo(std::nullopt);
    EXPECT_EQ(steps, (Steps{"got txtName", "lost txtName"}));
    EXPECT_EQ(router.current(), std::nullopt);
}

}  // namespace
}  // namespace keybook::test
