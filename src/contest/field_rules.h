#pragma once
// The party's rules for the fields of a contact, in one place: how wide each field is, what a
// box lets through as it is typed, and what the special chapter numbers mean. The entry row
// and Edit Contacts both follow them, so what one takes the other takes the same way. A new
// exchange field is one line in kFieldRules (and a box in the row, a column in the table).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace keybook {

enum class Field { Call, SentReport, RcvdReport, Chapter, Name, Comment, Date, Time };

struct FieldRule {
    Field field;
    std::string_view label;  // the entry row's name for the box
    std::size_t width;       // the record's width, and the most a box takes; 0: free
    bool capitals;           // letters typed become capitals
    bool callSign;           // the digit 0 becomes the slashed zero
};

// In the order of the log record's fields (band and mode, chosen from lists, are not typed).
inline constexpr std::array<FieldRule, 8> kFieldRules{{
    {Field::Call, "CallSign", 8, true, true},
    {Field::SentReport, "Rpt Sent", 4, true, false},
    {Field::RcvdReport, "Rpt Rcv", 4, false, false},
    {Field::Chapter, "Chapter", 3, false, false},
    {Field::Name, "Name", 7, true, false},
    {Field::Comment, "Comment", 0, false, false},
    {Field::Date, "Date", 10, false, false},
    {Field::Time, "Time", 6, false, false},
}};

inline constexpr const FieldRule& rule(Field f) { return kFieldRules[static_cast<std::size_t>(f)]; }

// The Windows-1252 character a box of the field receives for the one typed, or 0 to drop it.
// A double quote is always dropped: the log's line format has no escape, and a quote would
// cut the record when it is read back.
int typedCharacter(Field, int code);

// The chapter number that clears the whole entry instead of being logged.
inline constexpr long kClearEntryChapter = 88;

// What a chapter number of at least three digits stands for. 599 and 000 are a non-member
// ("NCV"); 600 is a non-member whose bonus is claimed ("BNCV"), kept as 000. A claim made
// before (600 or F12) stays while the chapter stays 000: passing the box again, or
// correcting another cell of the contact, does not give the bonus up.
struct ChapterMeaning {
    std::string chapter;
    std::string_view comment;  // "NCV", "BNCV" or nothing for a member's chapter
    bool bonusClaimed;
};
ChapterMeaning chapterMeaning(std::string_view threeDigits, bool bonusClaimedBefore);

}  // namespace keybook
