#pragma once
// The texts of the submission file that name people and places rather than the contest.
// They change from one year's log manager to the next; this is the one place to edit them.
// The values below are stand-ins until the club supplies the real ones.

#include <string_view>

namespace keybook::report_texts {

// Ends the sponsoring club's line: "Cable Veteran Amateur Radio Club of " + this.
inline constexpr std::string_view kClubState = "Ohio";

// The address block under "Send this summary with your logs to:".
inline constexpr std::string_view kLogManagerNameAndCall = "Pat Sample  N0LOG";
inline constexpr std::string_view kLogManagerStreet = "100 Example Street";
inline constexpr std::string_view kLogManagerCityLine = "Anytown, OH 44000  USA";
inline constexpr std::string_view kLogManagerEmail = "logs@cvqsoparty.example";

// The call in the example file name; the contest year and ".xxx" follow it.
inline constexpr std::string_view kExampleCall = "N0CALL";

}  // namespace keybook::report_texts
