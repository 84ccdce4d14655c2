#pragma once
// The contact being typed, beside its boxes: the call, band and mode its checks were made
// for, what they found, and which values they filled in. The boxes show the contact; this
// says what is known about it, so a call, band or mode changed after its check can be told
// from one that was checked, and whatever was derived for the old one can be taken away.
// Keybook's entry handlers own one of these; it is reset with the entry.

#include <cstdint>
#include <optional>
#include <string>

#include "logbook/band_mode.h"
#include "logbook/qso_record.h"

namespace keybook {

struct CheckedFor {
    std::string call;  // as the call box held it, blanks around it removed
    Band band;
    Mode mode;
    friend bool operator==(const CheckedFor&, const CheckedFor&) = default;
};

struct ChapterChecked {
    std::string chapter;  // what the check left in the chapter box
    Mode mode;            // whether it is new depends on the mode
    friend bool operator==(const ChapterChecked&, const ChapterChecked&) = default;
};

struct EntryState {
    // The call-sign check: what it ran for, and the operator's Yes to its dupe question.
    std::optional<CheckedFor> checked;
    bool dupe = false;
    // A DUPE confirmed for another band or mode was taken away: the question is asked again
    // at Insert even if the band and mode come back to the checked ones.
    bool askDupeAgain = false;
    // The log or the history file knows the station (its earlier contacts are listed).
    bool known = false;
    // Chapter and name copied from an earlier contact or the history file for that call; a
    // box still holding its copy belongs to that call and goes when the call changes.
    std::string filledChapter, filledName;

    // The chapter check. `chpfocck` is "yes" while the chapter box has the cursor and its
    // check has not started. `N` is 1 when the chapter is new in the checked mode.
    std::string chpfocck;
    std::optional<ChapterChecked> chapter;
    int16_t N = 0;
    // The comment the chapter check gives ("NCV", "BNCV" or none); a bonus claimed with 600
    // or F12 stays claimed while the chapter box keeps its 000 untouched.
    std::string chapterComment;
    bool bonusClaimed = false;

    // What the comment box holds when the operator did not type it: the checks' verdict.
    std::string derivedComment() const { return dupe ? std::string(kCommentDupe) : chapterComment; }

    // The call-sign check is out of date for this call, band and mode.
    bool callCheckStale(const CheckedFor& now) const {
        return !checked || !(*checked == now) || askDupeAgain;
    }
    // The chapter check is out of date for this chapter box text and mode.
    bool chapterCheckStale(const std::string& box, Mode mode) const {
        return !chapter || !(*chapter == ChapterChecked{box, mode});
    }
};

}  // namespace keybook
