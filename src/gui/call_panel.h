#pragma once
// The list beside the entry: as the call is typed, the calls of the history file and the log
// that hold it, members first, and the calls one character away when it is no known call;
// under the call box, DUPE or where the call was worked. It only shows: Ctrl+Down and Ctrl+Up
// in the call box pick a listed call and Ctrl+Enter takes it into the box, as if typed
// (a double click does the same).

#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace keybook {
class CallIndex;
}

namespace keybook::qt {

class EntryLineEdit;

class CallPanel : public QObject {
public:
    // `index` answers the index of the Keybook in charge now, or nothing.
    CallPanel(EntryLineEdit& callBox, QComboBox& band, QComboBox& mode, QListWidget& list,
              QLabel& mark, std::function<const CallIndex*()> index);
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int by);  // to the next listed call below (1) or above (-1)
    void take(QListWidgetItem* item);

    EntryLineEdit& callBox_;
    QComboBox& band_;
    QComboBox& mode_;
    QListWidget& list_;
    QLabel& mark_;
    std::function<const CallIndex*()> index_;
};

}  // namespace keybook::qt
