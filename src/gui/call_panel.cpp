/*
 * Keeps the list and the mark under the call box in step with the call, band and mode. Any change
 * of the call text, band or mode rebuilds both from the index the callback returns at that moment.
 * An event filter on the call box turns Ctrl+Down and Ctrl+Up into moves of the list's current row
 * that skip headings, and turns Ctrl+Enter into taking a call. A double click also takes a call.
 * Taking goes through the box's replaceAsTyped, so the box's paste rules apply, and the changed
 * text then triggers refresh again.
 */
#include "gui/call_panel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "app/entry/call_index.h"
#include "gui/entry_line_edit.h"
#include "gui/qt_text.h"
#include "logbook/band_mode.h"

namespace keybook::qt {
namespace {

// Only match rows store their call under this role, so a valid value here is what makes a row
// pickable. Headings carry no value.
constexpr int kCallRole = Qt::UserRole;

// A line that reads as part of the list but cannot be picked.
void addHeading(QListWidget& list, const QString& text) {
    auto* item = new QListWidgetItem(text, &list);
    // Enabled but not selectable, so a click cannot make a heading the current row.
    item->setFlags(Qt::ItemIsEnabled);
}

void addMatches(QListWidget& list, const std::vector<CallMatch>& matches) {
    for (const CallMatch& m : matches) {
        auto* item = new QListWidgetItem(fromCp1252(describeMatch(m)), &list);
        item->setData(kCallRole, fromCp1252(m.call));
    }
}

bool pickable(const QListWidgetItem* item) { return item && item->data(kCallRole).isValid(); }

}  // namespace

// The panel's QObject parent is the list, so the panel is deleted with the list. The other widgets
// are held by reference and must outlive it.
CallPanel::CallPanel(EntryLineEdit& callBox, QComboBox& band, QComboBox& mode, QListWidget& list,
                     QLabel& mark, std::function<const CallIndex*()> index)
    : QObject(&list), callBox_(callBox), band_(band), mode_(mode), list_(list), mark_(mark),
      index_(std::move(index)) {
    connect(&callBox_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(&band_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(&mode_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(&list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { take(item); });
    // Installed after the main window's filter, so it sees the call box's keys first.
    callBox_.installEventFilter(this);
}

void CallPanel::refresh() {
    list_.clear();
    mark_.clear();
    // The callback may be empty or may answer null when no Keybook is in charge; the list and the
    // mark then stay cleared.
    const CallIndex* index = index_ ? index_() : nullptr;
    if (!index) return;
    const std::string call = toCp1252(callBox_.text());
    const auto bandAt = band_.currentData();
    const auto modeAt = mode_.currentData();
    // If either chooser has no current entry, its data is invalid and the panel stays empty rather
    // than looking up an unknown band or mode.
    if (!bandAt.isValid() || !modeAt.isValid()) return;
    const std::string band(def(static_cast<Band>(bandAt.toInt())).chooser);
    const std::string mode(def(static_cast<Mode>(modeAt.toInt())).chooser);

    const CallListing listing = index->lookup(call, band, mode);
    addMatches(list_, listing.partials);
    // partialCount counts every partial match, while partials holds only those listed. For
    // example, 25 found with 20 listed adds the heading "and 5 more".
    if (listing.partialCount > listing.partials.size())
        addHeading(list_, QStringLiteral("and %1 more").arg(listing.partialCount - listing.partials.size()));
    if (!listing.oneOff.empty()) {
        addHeading(list_, QStringLiteral("One character off:"));
        addMatches(list_, listing.oneOff);
    }
    const QString worked = fromCp1252(workedMark(index->find(call, band, mode)));
    mark_.setText(worked);
    mark_.setAccessibleDescription(worked);
    // The count covers only the rows actually listed, not the ones summed up in the "and N more"
    // heading.
    const int calls = static_cast<int>(listing.partials.size() + listing.oneOff.size());
    list_.setAccessibleDescription(calls == 0 ? QString() : QStringLiteral("%1 calls").arg(calls));
}

bool CallPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only Ctrl on its own counts, so Ctrl+Shift+Down is passed on. Returning true consumes the
    // key, so the call box never sees it.
    if (watched != &callBox_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::ControlModifier) return false;
    switch (key->key()) {
        case Qt::Key_Down: step(1); return true;
        case Qt::Key_Up: step(-1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            QListWidgetItem* item = list_.currentItem();
            // Walks down from the top until it meets a pickable row. If the list holds none,
            // nothing is taken, but the key is still consumed.
            if (!pickable(item)) {  // nothing picked yet: the top call
                for (int row = 0; row < list_.count() && !pickable(item); ++row) item = list_.item(row);
            }
            if (pickable(item)) take(item);
            return true;
        }
        default: return false;
    }
}

void CallPanel::step(int by) {
    int row = list_.currentRow();
    // With no pickable current row, the start is placed just outside the list. The first step then
    // lands on the first row going down or on the last going up: with 5 rows, Up starts at 5 and
    // tries row 4 first.
    if (!pickable(list_.currentItem())) row = by > 0 ? -1 : list_.count();
    // The walk stops at either end without wrapping, and the current row is left unchanged when no
    // pickable row lies that way.
    for (row += by; row >= 0 && row < list_.count(); row += by)
        if (pickable(list_.item(row))) {
            list_.setCurrentRow(row);
            list_.scrollToItem(list_.item(row));
            return;
        }
}

void CallPanel::take(QListWidgetItem* item) {
    if (!pickable(item)) return;
    callBox_.replaceAsTyped(item->data(kCallRole).toString());
}

}  // namespace keybook::qt
