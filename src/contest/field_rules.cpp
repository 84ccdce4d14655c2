/*
 * Applies the per-field typing rules to each keystroke and reads what a logged chapter number
 * means. chapterMeaning turns the special codes into the chapter to store, the comment to add and
 * whether the bonus is claimed.
 */
#include "contest/field_rules.h"

#include "logbook/cp1252.h"
#include "logbook/qso_record.h"

namespace keybook {

// The record is written from the same widths the boxes hold.
static_assert(rule(Field::Call).width == kQsoFieldWidths[0] && rule(Field::SentReport).width == kQsoFieldWidths[1] &&
              rule(Field::RcvdReport).width == kQsoFieldWidths[2] && rule(Field::Chapter).width == kQsoFieldWidths[3] &&
              rule(Field::Name).width == kQsoFieldWidths[4] && rule(Field::Date).width == kQsoFieldWidths[7] &&
              rule(Field::Time).width == kQsoFieldWidths[8]);

int typedCharacter(Field f, int code) {
    // A double quote is discarded in every field, before any field rule is looked at.
    if (code == '"') return 0;
    const FieldRule& r = rule(f);
    // In a call-sign field, '0' becomes the slashed zero before the capitals rule, so that rule
    // never sees a '0'.
    if (r.callSign && code == '0') return kSlashedZero;
    if (r.capitals) return toUpperCp1252(static_cast<unsigned char>(code));
    return code;
}

ChapterMeaning chapterMeaning(std::string_view chapter, bool bonusClaimedBefore) {
    // "600" always claims the bonus. "599" and "000" claim it only when bonusClaimedBefore is set
    // and are otherwise marked non-member. All three are stored as "000", and any other chapter
    // passes through unchanged with no comment.
    if (chapter == "600") return {"000", kCommentBonus, true};
    if (chapter == "599" || chapter == "000") {
        if (bonusClaimedBefore) return {"000", kCommentBonus, true};
        return {"000", kCommentNonMember, false};
    }
    return {std::string(chapter), {}, false};
}

}  // namespace keybook
