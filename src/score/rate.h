#pragma once
// The contest rate: how many contacts the last 10 and the last 60 minutes held, each given as
// contacts per hour, from the UTC date and time the log keeps for every contact.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keybook {

// Minutes since 1970 for the log's "mm/dd/yyyy" and "hh:mm" (blanks around them allowed);
// nothing for a date or time that cannot be read.
std::optional<long> contactMinute(std::string_view date, std::string_view time);

class RateMeter {
public:
    void add(long minute);  // a contact logged in that minute, in any order
    // Contacts in the `minutes` minutes that end with minute `now` (now included), as an
    // hourly rate.
    int hourlyRate(long now, int minutes) const;

private:
    std::vector<long> minutes_;  // sorted
};

// The status bar's text: "Rate 120/h (10 min), 45/h (60 min)".
std::string rateText(const RateMeter&, long now);

}  // namespace keybook
