/*
 * Shows the log's contacts in an editable table and hands every change to a ContactEditor, which
 * answers by sending rows, status text and button states back. ContactModel holds the rows in the
 * editor's order, and a QSortFilterProxyModel sorts them by kSortRole and filters on the Call
 * column. The view shows only the proxy, so view indices are mapped to and from model rows before
 * any row number reaches the editor. Cell edits are queued in the model and passed on later. Every
 * button, key and close first runs takeEdits, so queued edits reach the editor before the command
 * acts.
 */
#include "gui/qt_contact_table.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <deque>

#include "app/edit/contact_editor.h"
#include "gui/key_input.h"
#include "gui/qt_text.h"

namespace keybook::qt {

namespace {

// The proxy sorts on this role instead of the display text, so that data() can hand it the key
// built by sortKey.
constexpr int kSortRole = Qt::UserRole;

// Column numbers map straight onto ContactColumn values, so the enum's order is the table's column
// order.
ContactColumn columnAt(int column) { return static_cast<ContactColumn>(column); }

// Types a cell's or the filter's characters through the entry boxes' rules.
class TypingRules : public QObject {
public:
    // Parented to the line edit, so it is deleted with that box; each box gets its own.
    TypingRules(QLineEdit* edit, ContactColumn column) : QObject(edit), edit_(edit), column_(column) {
        edit->installEventFilter(this);
    }

protected:
    // Only key presses are looked at. ContactEditor::keyPress supplies the column's rule for each
    // key code. The result decides the outcome: an answer that is missing or equal to the key's
    // own text lets the box handle the key normally. An empty answer beeps and swallows the key.
    // Any other text is inserted in place of what was typed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto& key = *static_cast<QKeyEvent*>(event);
        const std::optional<QString> typed = filterTypedText(
            key, [this](int code) { return ContactEditor::keyPress(column_, code); },
            [] { QApplication::beep(); });
        if (!typed || *typed == key.text()) return false;
        if (typed->isEmpty()) QApplication::beep();
        else edit_->insert(*typed);
        return true;
    }

private:
    QLineEdit* edit_;
    ContactColumn column_;
};

}  // namespace

// The model's rows change only through setRows and setRow from the editor. setData never writes
// rows_, so an edited cell shows its new text only once the editor sends the row back.
class ContactModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Called with an edited cell's text; the answer comes back as rows.
    std::function<void(int row, int column, const QString& text)> onEdit;

    // The table is flat: no index has children, so a valid parent always has zero rows and
    // columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kContactColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const ContactRow& row = rows_[static_cast<std::size_t>(index.row())];
        const std::string& cell = row.cells[static_cast<std::size_t>(index.column())];
        switch (role) {
            case Qt::DisplayRole:
            // Cells are held as CP1252 bytes and converted here; onEdit converts typed text back
            // the same way.
            case Qt::EditRole: return fromCp1252(cell);
            case Qt::FontRole: {
                // Rows flagged as changed are drawn bold; the others keep the view's default font.
                if (!row.changed) return {};
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            case kSortRole: return sortKey(columnAt(index.column()), cell);
            default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QString::fromLatin1(contactColumn(columnAt(section)).heading);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Every column except Number can be edited in place.
        if (index.column() != static_cast<int>(ContactColumn::Number)) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Without a handler the edit is refused and nothing is queued.
        if (role != Qt::EditRole || !onEdit) return false;
        // Handed on after the cell's editor has closed: a refusal's message box must not
        // open while the view is still committing, or the editor losing the keyboard to it
        // commits the same text a second time.
        pending_.push_back({index.row(), index.column(), value.toString()});
        // The queued call runs once control is back in the event loop. If takeEdits has flushed
        // already, the queue is empty and this call does nothing. Several edits post several
        // calls; the later ones find nothing left.
        QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
        return true;
    }
    // Hands every edit still waiting to the logic, in order. Each command of the window runs
    // this first, so a command never works on rows an edit is about to change.
    void flush() {
        // Each edit is copied and popped before onEdit runs. If onEdit opens a message box, its
        // event loop may run a queued flush inside this one, and that nested flush then finds the
        // edit already gone instead of handing it on twice.
        while (!pending_.empty()) {
            const Edit edit = pending_.front();
            pending_.pop_front();
            if (onEdit) onEdit(edit.row, edit.column, edit.text);
        }
    }

    void setRows(std::vector<ContactRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    void setRow(int row, ContactRow r) {
        // A row number outside the current rows is ignored.
        if (row < 0 || row >= rowCount()) return;
        rows_[static_cast<std::size_t>(row)] = std::move(r);
        // Covering the whole row lets the proxy re-sort and re-filter it, and it refreshes the
        // bold font.
        emit dataChanged(index(row, 0), index(row, kContactColumnCount - 1));
    }

private:
    static QVariant sortKey(ContactColumn c, const std::string& cell) {
        // Numbers sort as integers, so "9" comes before "10" rather than after it.
        if (c == ContactColumn::Number) return std::stoi(cell);
        // A date of the form "03/15/2024" becomes "20240315", so years sort first, then months,
        // then days. A date of any other length sorts as plain text.
        if (c == ContactColumn::Date && cell.size() == 10)  // mm/dd/yyyy sorts by year first
            return fromCp1252(cell.substr(6, 4) + cell.substr(0, 2) + cell.substr(3, 2));
        return fromCp1252(cell);
    }

    struct Edit {
        int row, column;
        QString text;
    };
    std::vector<ContactRow> rows_;
    std::deque<Edit> pending_;
};

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A column with a fixed list of choices is edited with a combo box of those choices. Any other
    // column gets a line edit limited to the column's width and governed by the same typing rules
    // as the entry boxes.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const ContactColumn column = columnAt(index.column());
        const std::vector<std::string> choices = ContactEditor::choices(column);
        if (!choices.empty()) {
            auto* box = new QComboBox(parent);
            for (const std::string& c : choices) box->addItem(fromCp1252(c));
            return box;
        }
        auto* edit = new QLineEdit(parent);
        // A width of zero leaves the length unlimited.
        if (const std::size_t width = contactColumn(column).width)
            edit->setMaxLength(static_cast<int>(width));
        new TypingRules(edit, column);
        return edit;
    }
};

// Adds the key's name to the caption, as in "Delete Contact  (Del)", but binds no key; the keys
// are handled by eventFilter and the Save shortcut. Turning off auto-default keeps Enter from
// pressing whichever button has focus.
QPushButton* button(QHBoxLayout* row, const QString& text, const QString& name, const QString& key) {
    auto* b = new QPushButton(text + (key.isEmpty() ? QString() : QStringLiteral("  (") + key + ')'));
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

}  // namespace

// Qt::Window makes the table a top-level window of its own, even though it has a parent.
QtContactTable::QtContactTable(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Edit Contacts"));
    setObjectName(QStringLiteral("editContacts"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Find &call:"));
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("callFilter"));
    filter_->setMaxLength(8);
    filter_->setClearButtonEnabled(true);
    label->setBuddy(filter_);
    // The filter box accepts only what a Call cell accepts.
    new TypingRules(filter_, ContactColumn::Call);
    top->addWidget(label);
    top->addWidget(filter_);
    top->addStretch();
    layout->addLayout(top);

    model_ = new ContactModel(this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(kSortRole);
    // The filter keeps rows whose call contains the typed text, in any case.
    proxy_->setFilterKeyColumn(static_cast<int>(ContactColumn::Call));
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    view_ = new QTableView;
    view_->setObjectName(QStringLiteral("contacts"));
    view_->setModel(proxy_);
    view_->setItemDelegate(new CellDelegate(view_));
    view_->setSortingEnabled(true);
    // The table opens sorted by contact number, in ascending order.
    view_->sortByColumn(static_cast<int>(ContactColumn::Number), Qt::AscendingOrder);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell opens its editor directly. The event filter installed below sees keys
    // before the view does.
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    // Tab moves focus out of the table instead of from cell to cell.
    view_->setTabKeyNavigation(false);
    view_->installEventFilter(this);
    layout->addWidget(view_);

    auto* buttons = new QHBoxLayout;
    QPushButton* insert = button(buttons, QStringLiteral("Insert Missed Contact"), QStringLiteral("insert"), QStringLiteral("Ins"));
    QPushButton* remove = button(buttons, QStringLiteral("Delete Contact"), QStringLiteral("delete"), QStringLiteral("Del"));
    buttons->addStretch();
    save_ = button(buttons, QStringLiteral("&Save"), QStringLiteral("save"), QStringLiteral("Ctrl+S"));
    undo_ = button(buttons, QStringLiteral("&Undo Last Save"), QStringLiteral("undo"), QString());
    QPushButton* close = button(buttons, QStringLiteral("Close"), QStringLiteral("close"), QStringLiteral("Esc"));
    layout->addLayout(buttons);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);

    // selectedRow gives the model row, so the editor works on the same contact whatever the sort
    // order or filter.
    connect(insert, &QPushButton::clicked, this, [this] {
        if (takeEdits()) editor_->insertContact(selectedRow());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (takeEdits()) editor_->deleteContact(selectedRow());
    });
    const auto save = [this] {
        if (takeEdits()) editor_->save();
    };
    connect(save_, &QPushButton::clicked, this, save);
    connect(undo_, &QPushButton::clicked, this, [this] {
        if (takeEdits()) editor_->undoLastSave();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    // Not through the button: it is still disabled while the first correction is being typed.
    connect(saveKey, &QShortcut::activated, this, save);
    connect(filter_, &QLineEdit::textChanged, this, &QtContactTable::filterChanged);

    // Once the editor is detached, edits still queued are dropped.
    model_->onEdit = [this](int row, int column, const QString& text) {
        if (editor_) editor_->setCell(row, columnAt(column), toCp1252(text));
    };
    resize(900, 560);
}

void QtContactTable::attach(ContactEditor* editor) { editor_ = editor; }

// commitData and closeEditor are protected slots of the view, so they are reached through the
// meta-object. Committing first puts the open cell's text into the model's queue, and the flush
// then hands it on at once. NoHint closes the editor without moving to another cell.
bool QtContactTable::takeEdits() {
    // A cell still being typed in counts as entered: Ctrl+S right after typing saves it.
    if (QWidget* open = view_->indexWidget(view_->currentIndex())) {
        QMetaObject::invokeMethod(view_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, open));
        QMetaObject::invokeMethod(view_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, open),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    model_->flush();
    return editor_ != nullptr;
}

// Raising and activating brings an already open window to the front. Focusing the table sends the
// next keys to it.
void QtContactTable::show() {
    QWidget::show();
    raise();
    activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
}

void QtContactTable::hide() { QWidget::hide(); }

bool QtContactTable::isShown() const { return isVisible(); }

void QtContactTable::setRows(std::vector<ContactRow> rows) { model_->setRows(std::move(rows)); }

void QtContactTable::setRow(int row, ContactRow r) { model_->setRow(row, std::move(r)); }

// Takes a model row. If the call filter hides that row, the filter is cleared and the row mapped
// again. The cursor keeps its current column, so only the row changes.
void QtContactTable::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    QModelIndex at = proxy_->mapFromSource(model_->index(row, static_cast<int>(ContactColumn::Call)));
    if (!at.isValid()) {  // hidden by the call filter
        filter_->clear();
        at = proxy_->mapFromSource(model_->index(row, static_cast<int>(ContactColumn::Call)));
    }
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) at = at.siblingAtColumn(current.column());
    view_->setCurrentIndex(at);
    view_->scrollTo(at);
}

// Maps the view's current cell back to a model row; -1 when no cell is current.
int QtContactTable::selectedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}

void QtContactTable::setStatus(std::string_view text) { status_->setText(fromCp1252(text)); }

void QtContactTable::setSaveEnabled(bool on) { save_->setEnabled(on); }

void QtContactTable::setUndoEnabled(bool on) { undo_->setEnabled(on); }

void QtContactTable::filterChanged(const QString& text) {
    // The row is read before the filter changes, because changing the filter moves or drops the
    // proxy index.
    const int row = selectedRow();
    proxy_->setFilterFixedString(text);
    // The cursor stays on its contact while it is shown, else goes to the first one left.
    constexpr int call = static_cast<int>(ContactColumn::Call);
    const QModelIndex kept = row < 0 ? QModelIndex() : proxy_->mapFromSource(model_->index(row, call));
    const QModelIndex at = kept.isValid() ? kept : proxy_->index(0, call);
    // When the filter leaves no rows, the current index is left as it is.
    if (at.isValid()) view_->setCurrentIndex(at);
}

void QtContactTable::closeEvent(QCloseEvent* event) {
    // The editor decides: edits still pending are offered for saving first, and it hides
    // the window itself once it may go.
    event->ignore();
    if (takeEdits()) editor_->close();
    else QWidget::hide();
}

bool QtContactTable::eventFilter(QObject* watched, QEvent* event) {
    // Only plain key presses on the table itself are handled, and only while an editor is
    // attached.
    if (watched != view_ || event->type() != QEvent::KeyPress || !editor_) return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    // Keys typed while a cell is edited go to its editor and never arrive here.
    if (key.modifiers() != Qt::NoModifier) return false;
    switch (key.key()) {
        case Qt::Key_Delete:
            if (takeEdits()) editor_->deleteContact(selectedRow());
            return true;
        case Qt::Key_Insert:
            if (takeEdits()) editor_->insertContact(selectedRow());
            return true;
        // Goes through close(), so Escape takes the same path as the window's close box.
        case Qt::Key_Escape: close(); return true;
        default: return false;
    }
}

}  // namespace keybook::qt
