// The chapter check, run each time the focus leaves the chapter box: it fills in an empty
// box, applies the special numbers, refuses a number the table does not know, announces a
// chapter new in the current mode, and sets the flags the Insert path tests.

#include "app/chapter_sets.h"
#include "app/entry/run_once.h"
#include "app/failure_message.h"
#include "app/keybook.h"
#include "contest/field_rules.h"
#include "logbook/data_files.h"
#include "logbook/qso_record.h"
#include "validation/chapter_table.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

constexpr std::string_view kChapterOperation = "This error occurred reading the Chapter file";
constexpr long kEndMark = 999;

KeybookError typeMismatch() { return {error_number::kTypeMismatch, "Type mismatch"}; }


}  // namespace

void Keybook::chapterCheckFailed(const KeybookError& e) {
    dialogs_.notice(failureMessage(kCheckFailureHead, e, kChapterOperation));
    win_.setFocus(Control::txtChapter);
}

void Keybook::txtChapter_LostFocus() {
    // The check moves the focus itself (back into the box, or on to the call box when the
    // entry is abandoned); leaving the box that way must not start the check over again,
    // or an empty box without an own chapter would check itself forever.
    runUnlessRunning(checkingChapter_, [this] { runChapterCheck(); });
}

void Keybook::runChapterCheck() {
    entry_.chpfocck = "no";
    // The latest check decides: a chapter corrected to one already worked must not still be
    // counted and announced as new from an earlier check of the same entry.
    entry_.N = 0;
    entry_.chapter.reset();
    win_.setVisible(Control::txtNewChap, false);
    if (win_.text(Control::txtChapter).empty()) {
        // The own chapter, cut to a whole number without leading zeros (012 gives 12).
        if (isNumericEntry(HomeChap_))
            win_.setText(Control::txtChapter, std::to_string(static_cast<long>(std::stod(HomeChap_))));
        else
            chapterCheckFailed(typeMismatch());
    }
    if (win_.text(Control::txtChapter) == "599") win_.setText(Control::txtChapter, "000");

    std::optional<long> value = wholeNumberOf(win_.text(Control::txtChapter));
    if (!value) chapterCheckFailed(typeMismatch());
    if (!value || *value == kClearEntryChapter) {
        ClearInput();
        win_.setMenuEnabled(Menu::mnuClear, true);
        return;
    }

    win_.setText(Control::txtChapter, withLeadingZeros(win_.text(Control::txtChapter), 3));
    const std::string typed = win_.text(Control::txtChapter);
    const std::string commentBefore = entry_.derivedComment();
    // Typing into the box gave up a claim made before (keyPress); passing it again keeps it.
    const ChapterMeaning meaning = chapterMeaning(typed, entry_.bonusClaimed);
    entry_.bonusClaimed = meaning.bonusClaimed;
    entry_.chapterComment = meaning.comment;
    if (meaning.chapter != typed) win_.setText(Control::txtChapter, meaning.chapter);
    // A confirmed dupe stays a dupe whatever the chapter: it is never counted or scored.
    if (entry_.chapterComment.empty()) takeDerivedComment(commentBefore);
    else win_.setText(Control::txtComment, entry_.derivedComment());
    win_.setVisible(Control::txtbonusclaim, !entry_.dupe && entry_.chapterComment == kCommentNonMember);
    win_.setMenuEnabled(Menu::mnuClear, true);

    if (checkChapterInTable()) {
        announceIfNewChapter();
        entry_.chapter = ChapterChecked{win_.text(Control::txtChapter), win_.mode()};
    }
    delayinsert_ = 1;
}

// True for a chapter the table knows; otherwise the operator is kept in the box.
bool Keybook::checkChapterInTable() {
    const std::string chapter = win_.text(Control::txtChapter);
    std::optional<ChapterRecord> last;
    try {
        last = lookupChapter(parseChapterTable(files_.readText(files::kChapterTable)), chapter);
        if (!last) throw typeMismatch();  // no end mark to read: empty, or a last record without a number
    } catch (const KeybookError& e) {
        chapterCheckFailed(e);
    }
    if (last && wholeNumberOf(last->number) != kEndMark) {
        win_.setMenuEnabled(Menu::mnuClear, true);
        lastChapterName_ = last->name;
        return true;
    }
    win_.setMenuEnabled(Menu::mnuClear, false);
    tell(chapter + " is an invalid Chapter Number");
    if (fastEntry_) {
        keepToFix(Control::txtChapter);
        return false;
    }
    win_.setText(Control::txtChapter, "");
    win_.setFocus(Control::txtChapter);
    return false;
}

void Keybook::announceIfNewChapter() {
    const std::string chapter = win_.text(Control::txtChapter);
    if (chapter.empty()) return;
    const std::string_view file = chapterSetOf(win_.mode()).file;
    try {
        if (chapterWorked(files_.readLines(file), chapter)) return;
    } catch (const KeybookError& e) {
        // A missing file only means nothing is worked yet in this mode (it is made again by
        // the next append). A file that cannot be read is said once, and nothing announced.
        if (e.number() != error_number::kFileNotFound) {
            chapterCheckFailed(e);
            return;
        }
    }
    win_.setText(Control::txtNewChap, newChapterText({chapter, lastChapterName_}, chapter));
    win_.setVisible(Control::txtNewChap, true);
    entry_.N = 1;
}

}  // namespace keybook
