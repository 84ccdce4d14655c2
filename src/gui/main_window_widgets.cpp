/*
 * Builds the main window's client area into a central widget and hands back pointers to what it
 * made. Each area function creates its widgets through a Builder, which names each widget after
 * its Control, gives it an accessible name and records it in the controls array. Each area then
 * places its widgets in grid, box or form layouts, and buildMainWindowWidgets stacks those layouts
 * under the central widget. Widgets that take turns in one place, such as the three display views
 * and the CW and digital chapter sets, share one grid cell with all but one hidden. The call list
 * and the worked mark are not Controls and come back through their own fields.
 */
#include "gui/main_window_widgets.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "logbook/band_mode.h"
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "logbook/qso_record.h"
#include "gui/entry_line_edit.h"

namespace keybook::qt {
namespace {

// Converts the Control's name by pointer and length, so the view need not end in a null character.
QString nameOf(Control c) {
    const std::string_view n = controlName(c);
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

// Each box with the log record's field it fills (its place in kQsoFieldWidths); the comment
// has no fixed width.
constexpr std::pair<Control, std::size_t> kEntryFields[] = {
    {Control::txtCallsign, 0}, {Control::txtYears, 1}, {Control::txtRptRcv, 2},
    {Control::txtChapter, 3},  {Control::txtName, 4},  {Control::txtDate, 7},
    {Control::txtTime, 8}};

// How a text box takes part in typing: entry boxes are typed into and walked with Tab;
// output boxes show values and take the focus only when clicked, so Tab stays on the entry
// row; banners are fixed notices that never take the focus.
enum class BoxKind { Entry, Output, Banner };

// Holds a reference to the MainWindowWidgets being filled; every widget it makes is stored at its
// Control's index, so making the same Control twice leaves only the later widget reachable.
class Builder {
public:
    explicit Builder(MainWindowWidgets& w) : w_(w) {}

    template <typename W>
    W* make(Control c, QString accessibleName) {
        auto* widget = new W;
        widget->setObjectName(nameOf(c));
        widget->setAccessibleName(accessibleName.simplified());
        w_.controls[index(c)] = widget;
        return widget;
    }

    QLineEdit* box(Control c, const QString& accessibleName, BoxKind kind) {
        // Only entry boxes are EntryLineEdit and editable. Entry boxes take the focus by Tab or
        // click, output boxes only by click, and banners never.
        QLineEdit* edit = kind == BoxKind::Entry ? make<EntryLineEdit>(c, accessibleName)
                                                 : make<QLineEdit>(c, accessibleName);
        edit->setReadOnly(kind != BoxKind::Entry);
        edit->setFocusPolicy(kind == BoxKind::Entry    ? Qt::StrongFocus
                             : kind == BoxKind::Output ? Qt::ClickFocus
                                                       : Qt::NoFocus);
        return edit;
    }
    // A box with its label; the label names the box for screen readers too.
    QLabel* label(Control c, const char* text, QWidget* buddy = nullptr) {
        // The label is itself a Control, so the core can change its text or hide it through the
        // controls array; plainLabel serves the labels the core never touches.
        QLabel* l = make<QLabel>(c, QString::fromLatin1(text));
        l->setText(QString::fromLatin1(text));
        if (buddy) l->setBuddy(buddy);
        return l;
    }
    QLineEdit* output(Control c, const char* caption) {
        return box(c, QString::fromLatin1(caption), BoxKind::Output);
    }
    QWidget* at(Control c) const { return w_.controls[index(c)]; }
    MainWindowWidgets& widgets() { return w_; }

private:
    MainWindowWidgets& w_;
};

// Labels made here are not recorded in the controls array, so nothing outside this file reaches
// them.
QLabel* plainLabel(const char* text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(QString::fromLatin1(text));
    if (buddy) l->setBuddy(buddy);
    return l;
}

// The chapter columns are narrow (three-digit numbers); their captions take two lines.
template <typename L>
L* wrapped(L* label) {
    // Word wrap breaks only between words, so "Phone Chapters Worked" can wrap onto two lines
    // while a single word stays whole.
    label->setWordWrap(true);
    return label;
}

// Read-only view where Tab moves the focus on instead of being typed, and long lines scroll
// sideways rather than wrap, so the columns stay aligned.
QPlainTextEdit* logView(Builder& b, Control c, const char* accessibleName) {
    auto* view = b.make<QPlainTextEdit>(c, QString::fromLatin1(accessibleName));
    view->setReadOnly(true);
    view->setTabChangesFocus(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The recent-log lines are built in fixed-width columns: "Courier New" where it is
    // installed, else whatever fixed-pitch face the system offers.
    QFont mono(QStringLiteral("Courier New"), 11);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    view->setFont(mono);
    // The minimum fits 64 digit widths by 11 lines of the chosen font; for example, a face whose
    // '0' is 9 pixels wide needs at least 576 pixels.
    view->setMinimumSize(QFontMetrics(mono).horizontalAdvance(QLatin1Char('0')) * 64,
                         QFontMetrics(mono).lineSpacing() * 11);
    return view;
}

// Lays out the counters: row 0 holds the band caption over columns 2–9 and row 1 the band
// headings. Rows 2–5 each hold one mode, with its heading in columns 1 and 10, its eight band
// cells in columns 2–9 and its all-bands total in column 11. Column 0 holds the upright mode
// caption across rows 2–5.
QGroupBox* counterGrid(Builder& b) {
    auto* frame = b.make<QGroupBox>(Control::frmCounters, QStringLiteral("Contacts"));
    frame->setTitle(QStringLiteral("Contacts"));
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    static const char* const kBands[] = {"160", "80", "40", "20", "15", "10", "6", "U/V"};
    static const char* const kModes[] = {"CW", "PHN", "DIG", "TOT"};
    // Rows follow kModes and columns follow kBands, then the all-bands total, so each cell's
    // accessible name comes from both tables; kCells[1][3] is txt20PHN, named "PHN 20", and
    // kCells[3][8] is txtTOTTOT, named "TOT all bands".
    static const Control kCells[4][9] = {
        {Control::txt160CW, Control::txt80CW, Control::txt40CW, Control::txt20CW,
         Control::txt15CW, Control::txt10CW, Control::txt6CW, Control::txtUVCW, Control::txtTOTCW},
        {Control::txt160PHN, Control::txt80PHN, Control::txt40PHN, Control::txt20PHN,
         Control::txt15PHN, Control::txt10PHN, Control::txt6PHN, Control::txtUVPHN,
         Control::txtTOTPHN},
        {Control::txt160DIG, Control::txt80DIG, Control::txt40DIG, Control::txt20DIG,
         Control::txt15DIG, Control::txt10DIG, Control::txt6DIG, Control::txtUVDIG,
         Control::txtTOTDIG},
        {Control::txt160TOT, Control::txt80TOT, Control::txt40TOT, Control::txt20TOT,
         Control::txt15TOT, Control::txt10TOT, Control::txt6TOT, Control::txtUVTOT,
         Control::txtTOTTOT}};
    auto heading = [](const char* text) {
        QLabel* l = plainLabel(text);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    QLabel* band = plainLabel("      B A N D");
    band->setAlignment(Qt::AlignCenter);
    grid->addWidget(band, 0, 2, 1, 8);
    QLabel* mode = plainLabel("M  O  D  E");
    mode->setWordWrap(true);  // one letter a line: the label stands upright beside the rows
    // Two M widths are narrower than any two letters with the space between them, so the wrap has
    // to break at every space.
    mode->setFixedWidth(mode->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    mode->setAlignment(Qt::AlignCenter);
    grid->addWidget(mode, 2, 0, 4, 1);
    for (int col = 0; col < 8; ++col) grid->addWidget(heading(kBands[col]), 1, col + 2);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(heading(kModes[row]), row + 2, 1);
        grid->addWidget(heading(kModes[row]), row + 2, 10);
        for (int col = 0; col < 9; ++col) {
            const QString name = QString::fromLatin1(kModes[row]) + QLatin1Char(' ') +
                                 QString::fromLatin1(col < 8 ? kBands[col] : "all bands");
            QLineEdit* cell = b.box(kCells[row][col], name, BoxKind::Output);
            cell->setAlignment(Qt::AlignCenter);
            cell->setMaximumWidth(70);
            grid->addWidget(cell, row + 2, col < 8 ? col + 2 : 11);
        }
    }
    // The empty row below the cells takes the spare height, keeping the grid at the top of the
    // frame.
    grid->setRowStretch(6, 1);
    // The counters start hidden, like the previous contacts, so the recent log is the view shown
    // first.
    frame->setVisible(false);
    return frame;
}

// The recent log, the previous contacts and the counter grid share one place; the core
// keeps exactly one of them shown.
QLayout* displayArea(Builder& b) {
    // All three views go in cell 0,0 of one grid; the cell is as large as the largest of them, so
    // switching views does not resize the area.
    auto* cell = new QGridLayout;
    cell->addWidget(logView(b, Control::txtRecentLog, "Recent Log"), 0, 0);
    QPlainTextEdit* prev = logView(b, Control::txtPrevCon, "Previous Contacts");
    prev->setVisible(false);
    cell->addWidget(prev, 0, 0);
    cell->addWidget(counterGrid(b), 0, 0);
    return cell;
}

// Phone chapters always; CW and digital share the second column, one set at a time.
QLayout* chaptersArea(Builder& b) {
    // Column 0 holds the phone set. In column 1, each CW widget shares its cell with the digital
    // widget of the same row, and the four digital widgets start hidden. The phone labels are
    // plain labels, while the column-1 labels are Controls, so the core can switch them together
    // with their lists.
    auto* grid = new QGridLayout;
    auto list = [&](Control c, const char* name) {
        QListWidget* l = b.make<QListWidget>(c, QString::fromLatin1(name));
        // The cap keeps the chapter lists from taking width from the display area beside them.
        l->setMaximumWidth(130);
        return l;
    };
    QListWidget* phone = list(Control::lstChptrswrked, "Phone Chapters Worked");
    QListWidget* cw = list(Control::lstCWChapswrked, "CW Chapters Worked");
    QListWidget* dig = list(Control::lstDigChapsWrk, "Digital Chapters Worked");
    QLineEdit* phoneTotal = b.output(Control::txtTotChap, "Phone Chapters Total");
    QLineEdit* cwTotal = b.output(Control::txtOChptot, "CW Chapters Total");
    // The caption's spaces collapse in the accessible name, giving "Dig Chapters Total".
    QLineEdit* digTotal = b.output(Control::txtDigChapTot, "Dig    Chapters Total");

    grid->addWidget(wrapped(plainLabel("Phone Chapters Worked", phone)), 0, 0);
    grid->addWidget(phone, 1, 0);
    grid->addWidget(wrapped(plainLabel("Phone Chapters Total", phoneTotal)), 2, 0);
    grid->addWidget(phoneTotal, 3, 0);

    grid->addWidget(wrapped(b.label(Control::lblCWChapsWrk, " CW  Chapters Worked", cw)), 0, 1);
    grid->addWidget(wrapped(b.label(Control::lblDigChapWrk, "Digital Chapters Worked", dig)), 0, 1);
    grid->addWidget(cw, 1, 1);
    grid->addWidget(dig, 1, 1);
    grid->addWidget(wrapped(b.label(Control::lblCWChapTot, "CW Chapters Total", cwTotal)), 2, 1);
    grid->addWidget(wrapped(b.label(Control::labDigitalChapsWrked, "Dig    Chapters Total", digTotal)), 2, 1);
    grid->addWidget(cwTotal, 3, 1);
    grid->addWidget(digTotal, 3, 1);
    for (Control c : {Control::lstDigChapsWrk, Control::lblDigChapWrk,
                      Control::labDigitalChapsWrked, Control::txtDigChapTot})
        b.at(c)->setVisible(false);
    return grid;
}

// Builds a form of right-aligned captions, each a plain label paired with an output box capped at
// 70 pixels; the score box alone is drawn larger and bold.
QWidget* totalsArea(Builder& b) {
    auto* group = new QGroupBox(QStringLiteral("Score"));
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight);
    auto row = [&](Control c, const char* caption) {
        QLineEdit* box = b.output(c, caption);
        box->setMaximumWidth(70);
        form->addRow(plainLabel(caption, box), box);
        return box;
    };
    row(Control::txtTotPhnCts, "Total Phone Contacts");
    row(Control::txtTotCWcts, "Total CW Contacts");
    row(Control::TxtTotDigCont, "Total Digital Contacts");
    // The label shows the caption with its spaces, but the accessible name collapses it to "Total
    // Score".
    QLineEdit* score = row(Control::txtTotScore, "Total   Score");
    QFont big = score->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    score->setFont(big);
    row(Control::txtTotOtrCts, "UTC time Offset");
    return group;
}

// Two banners side by side, both hidden until the core shows them; the new-chapter banner is left
// empty here, while the bonus banner carries a fixed prompt.
QLayout* noticesRow(Builder& b) {
    auto* row = new QHBoxLayout;
    for (Control c : {Control::txtNewChap, Control::txtbonusclaim}) {
        QLineEdit* notice = b.box(c, c == Control::txtNewChap ? QStringLiteral("New Chapter")
                                                                : QStringLiteral("Bonus Claim"),
                                  BoxKind::Banner);
        notice->setStyleSheet(QStringLiteral(
            "QLineEdit { background: #fff4c2; color: #8a1c00; font-weight: bold; }"));
        if (c == Control::txtbonusclaim)
            notice->setText(QStringLiteral("          Press F-12 to claim NCV Bonus"));
        notice->setVisible(false);
        row->addWidget(notice);
    }
    return row;
}

// Builds each column as a caption over its field in one grid; the stretch values 3:1:1:1:2:2:1:1:1
// give the call box the most room and the name and date twice a report's share.
QWidget* entryRow(Builder& b) {
    struct Column {
        Control box;
        const char* label;
        int stretch;
    };
    static const Column kColumns[] = {
        {Control::txtCallsign, "     CallSign", 3}, {Control::txtYears, "Rpt Sent", 1},
        {Control::txtRptRcv, "Rpt Rcv", 1},         {Control::txtChapter, "Chapter", 1},
        {Control::txtName, "Name", 2},              {Control::txtDate, "Date", 2},
        {Control::txtTime, "Time", 1},              {Control::cboBand, "Band", 1},
        {Control::cboMode, "Mode", 1}};
    auto* group = new QGroupBox(QStringLiteral("Contact"));
    auto* grid = new QGridLayout(group);
    for (int col = 0; col < static_cast<int>(std::size(kColumns)); ++col) {
        const Column& column = kColumns[col];
        const QString caption = QString::fromLatin1(column.label);
        QWidget* field = nullptr;
        // Band and mode are chosen from combo boxes; every other column is a typed entry box.
        if (column.box == Control::cboBand || column.box == Control::cboMode) {
            auto* combo = b.make<QComboBox>(column.box, caption);
            // Each choice carries its Band or Mode, so nothing reads a choice by position.
            if (column.box == Control::cboBand)
                for (const BandDef& d : kBandDefs)
                    combo->addItem(QString::fromLatin1(d.chooser), static_cast<int>(d.band));
            else
                for (const ModeDef& d : kModeDefs)
                    combo->addItem(QString::fromLatin1(d.chooser), static_cast<int>(d.mode));
            field = combo;
        } else {
            field = b.box(column.box, caption, BoxKind::Entry);
        }
        // Every field gets a font two points larger than the default; only the call box is bold.
        QFont f = field->font();
        f.setPointSize(f.pointSize() + 2);
        f.setBold(column.box == Control::txtCallsign);
        field->setFont(f);
        grid->addWidget(plainLabel(column.label, field), 0, col);
        grid->addWidget(field, 1, col);
        grid->setColumnStretch(col, column.stretch);
    }
    // Each box holds no more than its field of the log record, so the operator sees the
    // limit while typing rather than finding the value cut in the log.
    for (auto [c, field] : kEntryFields)
        static_cast<QLineEdit*>(b.at(c))->setMaxLength(static_cast<int>(kQsoFieldWidths[field]));
    // Under the call: DUPE, or where the call was worked, as it is typed.
    auto* mark = new QLabel;
    mark->setObjectName(QStringLiteral("workedMark"));
    mark->setAccessibleName(QStringLiteral("Worked before"));
    mark->setStyleSheet(QStringLiteral("QLabel { color: #8a1c00; font-weight: bold; }"));
    // The mark sits in row 2 under the first four columns and is reached only through workedMark.
    grid->addWidget(mark, 2, 0, 1, 4);
    b.widgets().workedMark = mark;
    return group;
}

// The calls of the history file and the log that hold what the call box holds, and those
// one character away from it. It never takes the cursor, so leaving the call box for it
// would run no call-sign check; the operator takes a call from it with keys in the call box.
QWidget* callListArea(Builder& b) {
    // Made outside the Builder, so the list is not in the controls array and is reached only
    // through callList.
    auto* group = new QGroupBox(QStringLiteral("Calls"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(4, 4, 4, 4);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("callList"));
    list->setAccessibleName(QStringLiteral("Calls like the one typed"));
    list->setFocusPolicy(Qt::NoFocus);  // a click must not take the cursor from the call box
    list->setMinimumHeight(40);
    list->setMinimumWidth(150);
    // The stretch lets the list take all the group's height left over above the key hint.
    column->addWidget(list, 1);
    // The hint names the keys that move through the list and take a call from it while the cursor
    // stays in the call box.
    auto* keys = new QLabel(QStringLiteral("Ctrl+Down/Up, Ctrl+Enter"));
    keys->setBuddy(list);
    column->addWidget(keys);
    b.widgets().callList = list;
    return group;
}

// One row holding the comment caption, the comment box stretched to the spare width, the fixed
// "INS to Log Contact" banner capped at 170 pixels, and a bold label left empty for the core to
// fill.
QLayout* commentRow(Builder& b) {
    auto* row = new QHBoxLayout;
    QLineEdit* comment = b.box(Control::txtComment, QStringLiteral("Comment:"), BoxKind::Entry);
    row->addWidget(b.label(Control::Label10, "    Comment:", comment));
    row->addWidget(comment, 1);
    QLineEdit* ins = b.box(Control::txtINS, QStringLiteral("INS to Log Contact"), BoxKind::Banner);
    ins->setText(QStringLiteral("INS to Log Contact"));
    ins->setAlignment(Qt::AlignCenter);
    ins->setStyleSheet(QStringLiteral("QLineEdit { background: #dff0d8; font-weight: bold; }"));
    ins->setMaximumWidth(170);
    row->addWidget(ins);
    // No buddy, so this label only displays text and is tied to no box.
    QLabel* banner = b.label(Control::Label12, "");
    QFont f = banner->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    banner->setFont(f);
    row->addWidget(banner);
    return row;
}

// Row 0 holds two legends spanning two columns each; the nine memories fill rows 1–3, three to a
// row, each caption in an even column and its box in the next. For example, i = 4 (F5) lands in
// row 2, columns 2 and 3.
QWidget* cwMemoryArea(Builder& b) {
    auto* area = new QGroupBox(QStringLiteral("CW Memories"));
    auto* grid = new QGridLayout(area);
    struct Memory {
        Control box, label;
        const char* caption;
    };
    static const Memory kMemories[] = {
        {Control::txtF1, Control::lblF1, "F1"},  {Control::txtF2, Control::lblF2, "F2"},
        {Control::txtF3, Control::lblF3, "F3"},  {Control::txtF4, Control::lblF4, "F4"},
        {Control::txtF5, Control::lblF5, "F5"},  {Control::txtF6, Control::lblF6, " F6"},
        {Control::txtF7, Control::lblF7, " F7"}, {Control::txtF8, Control::lblF8, " F8"},
        {Control::txtF10, Control::lblF10, "F10"}};
    auto legend = [&](Control c, const char* text) {
        QLineEdit* l = b.box(c, QString::fromLatin1(text), BoxKind::Banner);
        l->setText(QString::fromLatin1(text));
        return l;
    };
    grid->addWidget(legend(Control::txtF1F8, "F1-F8 Send CW"), 0, 0, 1, 2);
    grid->addWidget(legend(Control::txtF9, "F9-Send Call Input"), 0, 2, 1, 2);
    for (int i = 0; i < static_cast<int>(std::size(kMemories)); ++i) {
        const Memory& m = kMemories[i];
        // The label keeps the caption's leading space (" F6"), while the box's accessible name is
        // trimmed, giving "F6 message".
        const QString caption = QString::fromLatin1(m.caption).trimmed();
        QLineEdit* box = b.box(m.box, caption + QStringLiteral(" message"), BoxKind::Entry);
        // Kind Entry leaves the box editable, but click focus replaces the Tab focus it set, so
        // Tab from the entry row never lands in the memories.
        box->setFocusPolicy(Qt::ClickFocus);
        const int row = 1 + i / 3, col = (i % 3) * 2;
        grid->addWidget(b.label(m.label, m.caption, box), row, col);
        grid->addWidget(box, row, col + 1);
        grid->setColumnStretch(col + 1, 1);
    }
    return area;
}

}  // namespace

// Assembles the areas: along the top, the display area with the stretch beside a side column of
// score and chapters; below that, the notices, contact row and comment row stacked beside the call
// list; last, the CW memories. The returned pointers are raw; the widgets belong to central once
// the layouts place them.
MainWindowWidgets buildMainWindowWidgets(QWidget& central) {
    MainWindowWidgets w;
    Builder b(w);
    // Setting the root layout on central first means every widget added through nested layouts
    // ends up a child of central.
    auto* root = new QVBoxLayout(&central);
    root->setContentsMargins(10, 8, 10, 10);
    root->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->addLayout(displayArea(b), 1);
    auto* side = new QVBoxLayout;
    side->addWidget(totalsArea(b));
    side->addLayout(chaptersArea(b), 1);
    top->addLayout(side);
    root->addLayout(top, 1);
    auto* entry = new QHBoxLayout;
    auto* rows = new QVBoxLayout;
    rows->addLayout(noticesRow(b));
    rows->addWidget(entryRow(b));
    rows->addLayout(commentRow(b));
    entry->addLayout(rows, 1);
    entry->addWidget(callListArea(b));
    root->addLayout(entry);
    // Kept so the whole memory block can be reached as one widget.
    w.cwMemoryArea = cwMemoryArea(b);
    root->addWidget(w.cwMemoryArea);
    return w;
}

}  // namespace keybook::qt
