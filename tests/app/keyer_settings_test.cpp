// Keyer Settings: the choice kept in the data folder, used at once (the port the old keyer
// had open closed first), the command line's choice winning for its run.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/keying/keyer_settings_file.h"
#include "os/os_data_folder.h"
#include "support/harness.h"
#include "support/winkeyer_emulator.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;
using Kind = KeyerChoice::Kind;

TEST(KeyerSettingsFile, KeepsEachKeyerWithItsDevice) {
    TempFolder folder;
    OsDataFolder files(folder.path());
    const struct {
        KeyerChoice choice;
        const char* line;
    } cases[] = {
        {{Kind::Dtr, ""}, "\"DTR\",\"\"\r\n"},
        {{Kind::WinKeyer, "/dev/ttyUSB0"}, "\"WINKEYER\",\"/dev/ttyUSB0\"\r\n"},
        {{Kind::Rig, ""}, "\"RIG\",\"\"\r\n"},
    };
    for (const auto& c : cases) {
        writeKeyerSettings(files, c.choice);
        EXPECT_EQ(folder.read("KeybookKeyer.txt"), c.line);
        EXPECT_EQ(readKeyerSettings(files), c.choice) << c.line;
    }
}

// The DTR line was the only keyer before the file existed, and a file that cannot be read
// as a choice leaves it so.
TEST(KeyerSettingsFile, AMissingOrDamagedFileIsTheDtrLine) {
    TempFolder folder;
    OsDataFolder files(folder.path());
    EXPECT_EQ(readKeyerSettings(files), KeyerChoice{});
    for (const char* line : {"", "\"PADDLE\",\"/dev/ttyS0\"", "\"WINKEYER\",\"\"", "\"RIG\"",
                             "\"winkeyer\",\"/dev/ttyUSB0\""}) {
        folder.write("KeybookKeyer.txt", std::string(line) + "\r\n");
        EXPECT_EQ(readKeyerSettings(files), KeyerChoice{}) << line;
    }
}

struct KeyerSettings : testing::Test {
    Harness h;
    void SetUp() override {
        h.seedRegistered();
        h.load();
    }
};

TEST_F(KeyerSettings, TheChoiceIsKeptAndUsedAtOnceClosingThePortTheOldKeyerHadOpen) {
    h.keybook->menuClicked(Menu::cmmPort1);
    ASSERT_TRUE(h.serial.isOpen());
    h.dialogs.answerKeyerSettings(KeyerChoice{Kind::Rig, ""});
    h.keybook->menuClicked(Menu::mnuKeyerSettings);
    EXPECT_EQ(h.dialogs.keyerSettingsShown, std::vector<KeyerChoice>{KeyerChoice{}});
    EXPECT_EQ(h.folder.read("KeybookKeyer.txt"), "\"RIG\",\"\"\r\n");
    EXPECT_FALSE(h.serial.isOpen());
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    EXPECT_FALSE(h.window->isVisible(Control::txtF1));
    EXPECT_EQ(h.window->statusTexts.back(), "Keying with the rig's CAT link: choose SetPort to open it.");

    // SetPort now opens the rig keyer, which wants a rig.
    h.keybook->menuClicked(Menu::cmmPort1);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "No rig is connected: keying through the rig needs one (Rig, Rig Settings).");
    EXPECT_FALSE(h.serial.isOpen());

    h.reload();
    EXPECT_EQ(h.keybook->keying().keyerChoice(), (KeyerChoice{Kind::Rig, ""}));
}

TEST_F(KeyerSettings, TheCommandLinesKeyerWinsForItsRunAndCancelChangesNothing) {
    h.folder.write("KeybookKeyer.txt", "\"RIG\",\"\"\r\n");
    h.keyerOverride = KeyerChoice{Kind::Dtr, "/dev/ttyS0"};
    h.reload();
    EXPECT_EQ(h.keybook->keying().keyerChoice(), (KeyerChoice{Kind::Dtr, "/dev/ttyS0"}));
    h.keybook->menuClicked(Menu::cmmPort1);
    EXPECT_TRUE(h.serial.isOpen()) << "the DTR line keys";

    h.dialogs.answerKeyerSettings(std::nullopt);
    h.keybook->menuClicked(Menu::mnuKeyerSettings);
    EXPECT_EQ(h.folder.read("KeybookKeyer.txt"), "\"RIG\",\"\"\r\n");
    EXPECT_TRUE(h.serial.isOpen());
    EXPECT_EQ(h.window->text(Control::cboMode), "CW");
}

// The WinKeyer chosen in the form is opened on its device by SetPort (the emulator on a
// pseudo-terminal, through the real serial code).
TEST_F(KeyerSettings, AWinKeyerChosenInTheFormIsOpenedBySetPort) {
    WinKeyerEmulator emulator{20ms};
    if (!emulator.ok()) GTEST_SKIP() << "no pseudo-terminal on this system";
    h.dialogs.answerKeyerSettings(KeyerChoice{Kind::WinKeyer, emulator.slavePath()});
    h.keybook->menuClicked(Menu::mnuKeyerSettings);
    h.keybook->menuClicked(Menu::cmmPort2);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.hostOpen(); }));
    EXPECT_FALSE(h.serial.isOpen());
    h.window->setText(Control::txtF1, "TU");
    h.keybook->Form_KeyUp(key::kF1, 0);
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    EXPECT_EQ(emulator.keyed(), "TU");
    h.keybook->menuClicked(Menu::mnudisablePort);  // before the emulator goes
}

}  // namespace
}  // namespace keybook::test
