/*
 * Implements Dialogs with modal Qt windows: plain message boxes, a one-line prompt, the rig and
 * keyer settings dialogs, two forms built here for submission details and practice settings, and a
 * folder picker. Each one opens over the active window and blocks in exec() until it is answered.
 * Cancel or Escape yields nullopt, or No for a question. Most text crosses as CP1252 through
 * fromCp1252 and toCp1252. Folder paths use the file-name encoding instead.
 */
#include "gui/qt_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QMessageBox>

#include "os/hamlib_rig.h"
#include "gui/qt_text.h"
#include "gui/keyer_settings_dialog.h"
#include "gui/rig_settings_dialog.h"

namespace keybook::qt {
namespace {

// Exclamation maps to Qt's Warning icon. None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Question: return QMessageBox::Question;
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Information: return QMessageBox::Information;
        case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// notice and askYesNo both build their box here. exec() returns the standard button clicked.
// Escape or the close box returns the escape button.
QMessageBox::StandardButton run(std::string_view text, Icon icon, std::string_view title,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preselected,
                                QMessageBox::StandardButton escape) {
    QMessageBox box(qtIcon(icon), fromCp1252(title), fromCp1252(text), buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // texts are never markup, whatever they hold
    box.setDefaultButton(preselected);
    box.setEscapeButton(escape);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A number box whose value a digit typed on arrival replaces, however the cursor came in, as
// in the entry row.
template <class Box>
class ReplacingBox : public Box {
public:
    using Box::Box;

protected:
    // The select-all is deferred to the event loop, so it runs after the rest of the focus
    // handling. The next digit typed then replaces the whole value.
    void focusInEvent(QFocusEvent* event) override {
        Box::focusInEvent(event);
        QTimer::singleShot(0, this, [this] { this->selectAll(); });
    }
};

// The form above OK and Cancel; Enter presses OK, Escape Cancel.
void addOkCancel(QDialog& dialog, QFormLayout* form) {
    // The buttons go under the form in a vertical layout, and both are owned by the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

}  // namespace

void QtDialogs::notice(std::string_view text, Icon icon, std::string_view title) {
    // OK is the only button, so it is both the default and the Escape answer.
    run(text, icon, title, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(std::string_view text, Icon icon, std::string_view title,
                         Answer preselected) {
    // Escape and the close box always count as No, whichever answer starts out selected.
    return run(text, icon, title, QMessageBox::Yes | QMessageBox::No,
               preselected == Answer::Yes ? QMessageBox::Yes : QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::input(std::string_view prompt, std::string_view title) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), fromCp1252(title),
                                               fromCp1252(prompt), QLineEdit::Normal, QString(), &ok);
    // Cancel gives nullopt. OK on an empty box gives an empty string, which callers can tell apart
    // from Cancel.
    if (!ok) return std::nullopt;
    return toCp1252(text);
}

std::optional<RigSettings> QtDialogs::editRigSettings(const RigSettings& current) {
    RigSettingsDialog dialog(current, hamlibModels(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

std::optional<KeyerChoice> QtDialogs::editKeyerSettings(const KeyerChoice& current) {
    KeyerSettingsDialog dialog(current, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

std::optional<SubmissionDetails> QtDialogs::editSubmissionDetails(const SubmissionDetails& current) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Submission Details"));
    auto* form = new QFormLayout;
    // findText needs an exact match. If the stored value is not in the list, the box stays on its
    // first entry, and OK returns that entry instead.
    auto chooser = [&](const char* label, const auto& choices, const std::string& now) {
        auto* box = new QComboBox(&dialog);
        for (std::string_view c : choices) box->addItem(QString::fromLatin1(c.data(), static_cast<int>(c.size())));
        if (const int i = box->findText(QString::fromStdString(now)); i >= 0) box->setCurrentIndex(i);
        form->addRow(QString::fromLatin1(label), box);
        return box;
    };
    QComboBox* power = chooser("&Power", kPowers, current.power);
    QComboBox* station = chooser("&Station", kStations, current.station);
    QComboBox* transmitter = chooser("&Transmitter", kTransmitters, current.transmitter);
    QComboBox* assisted = chooser("&Assisted", kAssisted, current.assisted);
    // The file quotes each answer: a double quote would cut it short.
    const QRegularExpression noQuote(QStringLiteral("[^\"]*"));
    auto* location = new QLineEdit(fromCp1252(current.location), &dialog);
    // The validator refuses any text that contains a double quote.
    location->setValidator(new QRegularExpressionValidator(noQuote, location));
    location->setPlaceholderText(QStringLiteral("State, province or section, e.g. OH"));
    auto* operators = new QLineEdit(fromCp1252(current.operators), &dialog);
    operators->setValidator(new QRegularExpressionValidator(noQuote, operators));
    operators->setPlaceholderText(QStringLiteral("Call signs of everyone who operated; your own when empty"));
    form->addRow(QStringLiteral("&Location"), location);
    form->addRow(QStringLiteral("&Operators"), operators);
    // The contest period, typed as a Cabrillo log writes its times; the review and the
    // cross-check question contacts outside it.
    const QRegularExpression moment(QStringLiteral("[0-9 :-]*"));
    auto periodBox = [&](const char* label, const std::string& now, const char* example) {
        auto* edit = new QLineEdit(QString::fromStdString(now), &dialog);
        edit->setValidator(new QRegularExpressionValidator(moment, edit));
        edit->setPlaceholderText(QString::fromLatin1(example));
        form->addRow(QString::fromLatin1(label), edit);
        return edit;
    };
    QLineEdit* start = periodBox("Contest &begins (UTC)", current.periodStart, "e.g. 2026-12-12 1400");
    QLineEdit* end = periodBox("Contest &ends (UTC)", current.periodEnd, "e.g. 2026-12-13 0200");
    addOkCancel(dialog, form);
    power->setFocus();  // the form opens on its first choice
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Location and operators are trimmed and uppercased. The period times are simplified, so runs
    // of spaces become one space and the ends are trimmed. The fields are listed in the same order
    // as SubmissionDetails declares them.
    return SubmissionDetails{power->currentText().toStdString(),      station->currentText().toStdString(),
                             transmitter->currentText().toStdString(), assisted->currentText().toStdString(),
                             toCp1252(location->text().trimmed().toUpper()),
                             toCp1252(operators->text().trimmed().toUpper()),
                             start->text().simplified().toStdString(), end->text().simplified().toStdString()};
}

std::optional<PracticeSettings> QtDialogs::editPracticeSettings(const PracticeSettings& current) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Start Practice"));
    auto* form = new QFormLayout;
    // setValue clamps to the range, so a stored value outside it opens at the nearest end: for
    // example, zero minutes shows as 1.
    auto whole = [&](const char* label, int low, int high, int now, const char* suffix) {
        auto* box = new ReplacingBox<QSpinBox>(&dialog);
        box->setRange(low, high);
        box->setValue(now);
        box->setSuffix(QString::fromUtf8(suffix));
        form->addRow(QString::fromUtf8(label), box);
        return box;
    };
    QSpinBox* minutes = whole("&Minutes", 1, 240, current.minutes, " min");
    auto* activity = new ReplacingBox<QDoubleSpinBox>(&dialog);
    // Callers per CQ runs from 0.2 to 6 with one decimal place; the arrows step by 0.5.
    activity->setRange(0.2, 6);
    activity->setDecimals(1);
    activity->setSingleStep(0.5);
    activity->setValue(current.activity);
    form->addRow(QStringLiteral("&Callers per CQ"), activity);
    QSpinBox* fading = whole("&Fading", 0, 100, current.fadingPercent, " %");
    QSpinBox* noise = whole("&Noise", 0, 100, current.noisePercent, " %");
    QSpinBox* pitch = whole("&Pitch spread", 0, 400, current.pitchSpreadHz, " Hz");
    QSpinBox* speed = whole("Spee&d spread", 0, 14, current.speedSpreadWpm, " wpm");
    // The same seed plays the same callers again.
    QSpinBox* seed = whole("&Seed", 1, 999999999, int(current.seed), "");
    addOkCancel(dialog, form);
    minutes->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return PracticeSettings{minutes->value(),  activity->value(), fading->value(), noise->value(),
                            pitch->value(),    speed->value(),    std::uint32_t(seed->value())};
}

// An empty pick means Cancel. The start path and the chosen path go through QFile's file-name
// encoding, and the title is read as UTF-8 rather than CP1252.
std::optional<std::string> QtDialogs::chooseFolder(std::string_view title, const std::string& start) {
    const QString picked = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
        QFile::decodeName(start.c_str()));
    if (picked.isEmpty()) return std::nullopt;
    return QFile::encodeName(picked).toStdString();
}

}  // namespace keybook::qt
