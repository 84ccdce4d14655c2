#pragma once
// The Edit Contacts window on Qt: a table of the log's contacts over a sort-and-filter proxy,
// cells edited in place under the entry boxes' typing rules, and the buttons (each with its
// key) for inserting, deleting, saving and undoing. Every edit goes to the ContactEditor,
// which sends the rows back; the window keeps only the sort order and the call filter.

#include <QWidget>
#include <vector>

#include "platform/window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace keybook {
class ContactEditor;
}

namespace keybook::qt {

class ContactModel;

class QtContactTable : public QWidget, public ContactTable {
public:
    explicit QtContactTable(QWidget* parent);
    // The logic the window's edits go to; nothing once the window is being thrown away.
    void attach(ContactEditor* editor);

    // ContactTable
    void show() override;
    void hide() override;
    bool isShown() const override;
    void setRows(std::vector<ContactRow> rows) override;
    void setRow(int row, ContactRow) override;
    void selectRow(int row) override;
    int selectedRow() const override;
    void setStatus(std::string_view text) override;
    void setSaveEnabled(bool) override;
    void setUndoEnabled(bool) override;

    QTableView* view() const { return view_; }
    QLineEdit* filterBox() const { return filter_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterChanged(const QString& text);
    // Commits a cell still open and hands every edit waiting to the logic; false without it.
    bool takeEdits();

    ContactEditor* editor_ = nullptr;
    ContactModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QTableView* view_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* undo_ = nullptr;
};

}  // namespace keybook::qt
