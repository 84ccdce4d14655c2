// Practice in the real window, driven by the operator's keys: Practice, Start Practice… and
// its form, F1, the calls typed with Fast Entry's Enter, the exchange as heard, End Practice.
// The sound goes to the WAV file named with --practice-wav, and the project's own Morse
// decoder finds in it the calls the callers claim to have sent.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "app/keybook.h"
#include "app/session/command_line.h"
#include "gui/window_handlers.h"
#include "logbook/quoted_line.h"
#include "operator_window.h"
#include "practice/morse_decoder.h"
#include "practice/practice_audio.h"
#include "support/practice_members.h"

namespace keybook::test {
namespace {

using practice::Transmission;

class PracticeWindow : public OperatorWindow {
public:
    void SetUp() override {
        seedRegisteredFolder(folder);
        folder.write("cvhistory.txt", practiceHistoryFile());
        folder.write("cvqsolog.txt", logLine("K0AA", "001", "ZED", "20", "PHN"));
        folder.write("CWBuffRecord.txt",
                     formatQuotedLine(std::vector<std::string>{"CQ CV {MYCALL}", "5NN {MYCHAPTER}",
                                                               "TU {MYCALL}", "", "", "", "", "", ""}) +
                         "\r\n");
        folder.write("KeybookFastEntry.txt", "\"ON\"\r\n");
        // As `keybook --practice-wav FILE` starts it.
        app = std::make_unique<qt::QtApplication>(folder.path());
        app->takeCommandLine(parseCommandLine({"--practice-wav", wav()}));
        app->start();
        window = app->mainWindow();
        ASSERT_TRUE(bringToFront(*window));
        ASSERT_EQ(window->focused(), Control::txtCallsign);
    }
    std::string wav() const { return (sound.path() / "practice.wav").string(); }
    Practice& practice() { return static_cast<qt::KeybookHandlers*>(window->handlers())->keybook().practice(); }
    const std::vector<Transmission>& onTheAir() { return practice().run()->session().transmissions(); }

    // Alt+A opens Practice, the item is chosen with Down and Return; `form` answers the
    // dialog the item opens, if any.
    void practiceMenu(const char* item, std::function<void(QWidget*)> form = {}) {
        ASSERT_TRUE(pickFromMenu(*window, Qt::Key_A, item, [&] {
            if (form)
                QTimer::singleShot(0, window, [form] {
                    // A window manager gives the new form the keyboard once the menu is gone;
                    // Xvfb has none, so the form is activated until it keeps it.
                    QWidget* dialog = nullptr;
                    const bool active = QTest::qWaitFor([&] {
                        dialog = QApplication::activeModalWidget();
                        if (dialog == nullptr) return false;
                        if (QApplication::activeWindow() != dialog) {
                            dialog->raise();
                            dialog->activateWindow();
                            return false;
                        }
                        return QApplication::activePopupWidget() == nullptr;
                    }, 3000);
                    if (!active) {
                        ADD_FAILURE() << "the form did not get the keyboard";
                        if (dialog) dialog->close();  // the test fails instead of hanging
                        return;
                    }
                    form(dialog);
                });
        }));
    }
    // What the callers send after the operator's key, as the operator hears it.
    std::vector<Transmission> heardAfter(Qt::Key k) {
        const std::size_t before = onTheAir().size();
        key(k);
        std::vector<Transmission> heard;
        if (!QTest::qWaitFor([&] { return onTheAir().size() > before; }, 2000))
            ADD_FAILURE() << "nothing went on the air";
        for (std::size_t i = before; i < onTheAir().size(); ++i)
            if (onTheAir()[i].caller >= 0) heard.push_back(onTheAir()[i]);
        return heard;
    }
    std::string callUntilAnswered() {
        for (int tries = 0; tries < 20; ++tries)
            if (const auto heard = heardAfter(Qt::Key_F1); !heard.empty()) return wordsOf(heard.front().text).front();
        ADD_FAILURE() << "nobody answered twenty CQs";
        return "";
    }
    // The call typed and Enter (Fast Entry keys it with the exchange); F2 again after an AGN.
    // The exchange heard: chapter and name.
    std::vector<std::string> exchangeWith(const std::string& call) {
        keys(call.c_str());
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_F2, Qt::Key_F2}) {
            const auto heard = heardAfter(k);
            if (heard.size() == 1 && heard.front().text != "AGN") {
                const auto words = wordsOf(heard.front().text);
                if (words.size() == 3 && words[0] == "TU") return {words[1], words[2]};
            }
        }
        ADD_FAILURE() << "no exchange from " << call;
        return {"", ""};
    }
    // Tab to the chapter and the name, each typed as copied over what the history file
    // filled in, and Enter logs.
    void copyAndLog(const std::string& chapter, const std::string& name) {
        ASSERT_EQ(window->focused(), Control::txtYears);  // the history file knew the call
        key(Qt::Key_Tab, Qt::NoModifier, 2);
        ASSERT_EQ(window->focused(), Control::txtChapter);
        keys(chapter.c_str());
        key(Qt::Key_Tab);
        ASSERT_EQ(window->focused(), Control::txtName);
        keys(name.c_str());
        key(Qt::Key_Return);
        EXPECT_EQ(shown(Control::txtCallsign), "");
    }

    TempFolder sound;
};

TEST_F(PracticeWindow, AShortPracticeIsScoredAsTypedAndItsCallersAreInTheWavFile) {
    const auto contestBefore = contestFiles(folder.path());
    practiceMenu("&Start Practice…", [](QWidget* form) {
        QTest::keyClicks(form->focusWidget(), "2");  // minutes, selected as the form opens
        for (int box = 0; box < 6; ++box) QTest::keyClick(form->focusWidget(), Qt::Key_Tab);

        QTest::keyClicks(form->focusWidget(), "4242");  // the seed
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(practice().on());
    EXPECT_EQ(practice().settings().minutes, 2);
    EXPECT_EQ(practice().settings().seed, 4242u);
    EXPECT_EQ(window->focused(), Control::txtCallsign);

    // One contact copied as sent, one with the name copied wrong.
    const std::string first = callUntilAnswered();
    const auto firstExchange = exchangeWith(first);
    copyAndLog(firstExchange[0], firstExchange[1]);
    const std::string second = callUntilAnswered();
    const auto secondExchange = exchangeWith(second);
    copyAndLog(secondExchange[0], secondExchange[1] == "XYZ" ? "XYY" : "XYZ");
    ASSERT_EQ(practice().run()->logged().size(), 2u);

    const practice::PracticeSession session = practice().run()->session();  // heard so far
    practiceMenu("&End Practice");
    ASSERT_FALSE(practice().on());

    const std::string kept = folder.read("KeybookPractice.txt");
    const auto score = parseQuotedLine(kept.substr(0, kept.find("\r\n")));
    ASSERT_EQ(score.size(), 7u) << kept;
    EXPECT_EQ(score[1], "4242");
    EXPECT_EQ(score[3], "1");  // contacts
    EXPECT_EQ(score[5], "0");  // calls copied wrong
    EXPECT_EQ(score[6], "1");  // exchanges copied wrong
    EXPECT_NE(window->text(Control::txtPrevCon).find("Practice score"), std::string::npos);
    EXPECT_EQ(contestFiles(folder.path()), contestBefore);

    int rate = 0;
    const auto samples = practice::readWav(wav(), &rate);
    ASSERT_EQ(rate, practice::kSampleRate);
    ASSERT_GE(samples.size(), std::size_t(session.now() * rate));
    int calls = 0;
    for (const Transmission& t : session.transmissions()) {
        if (t.caller < 0) continue;
        const auto from = std::size_t(std::max(0.0, t.startS - 0.1) * rate);
        const auto to = std::min(samples.size(), std::size_t(t.endS * rate));
        const std::string heard =
            practice::decodeMorse(std::span(samples).subspan(from, to - from), {.pitchHz = t.pitchHz});
        EXPECT_EQ(heard, t.text) << "at " << t.pitchHz << " Hz";
        calls += t.text.starts_with(session.callers()[t.caller].station.call);
    }
    EXPECT_GE(calls, 2);
}

}  // namespace
}  // namespace keybook::test

namespace keybook::test {
namespace {

// Without --practice-wav the sound goes to the computer's sound output through Qt
// Multimedia; a machine without one (a build server) practises silently and says why.
class PracticeSoundOutput : public PracticeWindow {
public:
    void SetUp() override {
        seedRegisteredFolder(folder);
        folder.write("cvhistory.txt", practiceHistoryFile());
        folder.write("CWBuffRecord.txt",
                     formatQuotedLine(std::vector<std::string>{"CQ CV {MYCALL}", "", "", "", "", "", "", "", ""}) +
                         "\r\n");
        start();
    }
};

TEST_F(PracticeSoundOutput, GoesToTheSoundOutputOrSaysWhyNot) {
    practiceMenu("&Start Practice…", [](QWidget* form) { QTest::keyClick(form->focusWidget(), Qt::Key_Return); });
    ASSERT_TRUE(practice().on());
    const std::string status = window->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(status.find("The sound goes to the sound output.") != std::string::npos ||
                status.find("No sound: ") != std::string::npos)
        << status;
    callUntilAnswered();
    QTest::qWait(300);  // a few ticks of sound handed over
    practiceMenu("&End Practice");
    EXPECT_FALSE(practice().on());
    EXPECT_NE(window->statusBar()->currentMessage().toStdString().find("Practice ended: 0 contacts"),
              std::string::npos);
}

}  // namespace
}  // namespace keybook::test
