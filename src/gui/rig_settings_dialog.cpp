/*
 * Builds a dialog that edits a RigSettings: a searchable list of rig models, a port field, a
 * serial speed choice, a poll interval and a connect-at-start box, each filled from the current
 * settings. Typing in the search field calls filter, which hides lines that lack the trimmed
 * search text and keeps a visible selection. settings reads the widgets back into a new
 * RigSettings.
 */
#include "gui/rig_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace keybook::qt {
namespace {

// Speeds in baud offered besides the model's default; each is stored as its item's data.
constexpr int kSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The list owns the new item, and the model number kept in Qt::UserRole lets settings read it back
// without parsing the text.
QListWidgetItem* addModel(QListWidget& list, int number, const QString& text) {
    auto* item = new QListWidgetItem(text, &list);
    item->setData(Qt::UserRole, number);
    return item;
}

}  // namespace

RigSettingsDialog::RigSettingsDialog(const RigSettings& current,
                                     const std::vector<RigModel>& models, QWidget* parent)
    : QDialog(parent),
      search_(new QLineEdit(this)),
      models_(new QListWidget(this)),
      port_(new QLineEdit(QString::fromStdString(current.port), this)),
      speed_(new QComboBox(this)),
      poll_(new QSpinBox(this)),
      atStart_(new QCheckBox(QStringLiteral("Connect at start"), this)) {
    setWindowTitle(QStringLiteral("Rig Settings"));
    search_->setObjectName(QStringLiteral("rigSearch"));
    search_->setPlaceholderText(QStringLiteral("Type to narrow the list: maker, model or number"));
    models_->setObjectName(QStringLiteral("rigModels"));
    port_->setObjectName(QStringLiteral("rigPort"));
    port_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, or host:port of a rigctld"));
    // The settings file quotes the port: a double quote would cut it short.
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), port_));
    speed_->setObjectName(QStringLiteral("rigSpeed"));
    poll_->setObjectName(QStringLiteral("rigPoll"));
    atStart_->setObjectName(QStringLiteral("rigConnectAtStart"));

    // Model 0 means no rig and stays selected when the current model is not among those given.
    QListWidgetItem* chosen = addModel(*models_, 0, QStringLiteral("     0  No rig"));
    for (const RigModel& m : models) {
        auto* item = addModel(*models_, m.number,
                              QStringLiteral("%1  %2 %3")
                                  .arg(m.number, 6)
                                  .arg(QString::fromStdString(m.maker), QString::fromStdString(m.name)));
        if (m.number == current.model) chosen = item;
    }
    models_->setCurrentItem(chosen);

    speed_->addItem(QStringLiteral("The model's default"), 0);
    for (int baud : kSpeeds) speed_->addItem(QString::number(baud), baud);
    // findData gives -1 for a speed not offered, such as 300, and max turns that into index 0, the
    // model's default.
    speed_->setCurrentIndex(std::max(0, speed_->findData(current.serialSpeed)));
    // QSpinBox clamps a value outside 100 to 5000, so a saved 50 shows as 100.
    poll_->setRange(100, 5000);
    poll_->setSingleStep(100);
    poll_->setSuffix(QStringLiteral(" ms"));
    poll_->setValue(current.pollMs);
    atStart_->setChecked(current.connectAtStart);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Search"), search_);
    form->addRow(QStringLiteral("&Model"), models_);
    form->addRow(QStringLiteral("&Port"), port_);
    form->addRow(QStringLiteral("Serial s&peed"), speed_);
    form->addRow(QStringLiteral("P&oll every"), poll_);
    form->addRow(QString(), atStart_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { filter(t); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, 480);
    search_->setFocus();  // the form opens ready to narrow the list
}

void RigSettingsDialog::filter(const QString& typed) {
    QListWidgetItem* firstShown = nullptr;
    for (int i = 0; i < models_->count(); ++i) {
        QListWidgetItem* item = models_->item(i);
        // A case-insensitive substring test on the whole line; an empty or blank search shows
        // every line, as every text contains the empty string.
        const bool shown = item->text().contains(typed.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !firstShown) firstShown = item;
    }
    // The selection moves only when it was hidden and something still shows; if nothing matches,
    // the hidden item stays current and settings still returns it.
    if (models_->currentItem() && models_->currentItem()->isHidden() && firstShown)
        models_->setCurrentItem(firstShown);
}

RigSettings RigSettingsDialog::settings() const {
    RigSettings s;
    // With no current item the model keeps whatever RigSettings starts with.
    if (const QListWidgetItem* item = models_->currentItem()) s.model = item->data(Qt::UserRole).toInt();
    s.port = port_->text().trimmed().toStdString();
    s.serialSpeed = speed_->currentData().toInt();
    s.pollMs = poll_->value();
    s.connectAtStart = atStart_->isChecked();
    return s;
}

}  // namespace keybook::qt
