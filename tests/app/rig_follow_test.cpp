// Rig control on a fake radio: the choosers follow the dial, a band chosen by hand tunes the
// radio, a radio that stops answering is said to be gone and picked up again, and Insert
// logs what the choosers show.

#include <gtest/gtest.h>

#include "app/rig/rig_settings_file.h"
#include "logbook/band_mode.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

// Every test starts on a fake rig that is already connected. The rig settings point at a local
// host:port address with a 20 ms poll, and the harness reloads so that those settings take effect.
class RigFollow : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        h.rigOverride = RigSettings{.model = 2, .port = "127.0.0.1:4532", .pollMs = 20};
        h.reload();
        ASSERT_TRUE(connected());
    }
    // Both helpers poll through waitForWindow instead of reading once, because the rig is polled
    // on its own schedule and a read straight after a dial change could still see the old state.
    bool connected() { return h.waitForWindow([&] { return h.keybook->rig().rigConnected(); }); }
    bool statusIs(const std::string& s) {
        return h.waitForWindow([&] { return h.window->rigStatus == s; });
    }
    Harness h;
};

TEST_F(RigFollow, BandAndModeFollowTheDialAndTheStatusSaysWhere) {
    // The fake dial starts at 14,025.0 kHz CW, so the band chooser shows 20 before anything
    // changes. The status writes kilohertz with a thousands comma and one decimal.
    EXPECT_TRUE(statusIs("Rig: 14,025.0 kHz  CW"));
    EXPECT_EQ(h.window->text(Control::cboBand), "20");
    EXPECT_EQ(h.window->text(Control::cboMode), "CW");

    h.rigDial->set(7'190'000, "LSB");
    ASSERT_TRUE(statusIs("Rig: 7,190.0 kHz  LSB"));
    EXPECT_EQ(h.window->text(Control::cboBand), "40");
    // The status keeps the rig's own mode name, LSB, while the mode chooser shows the logbook mode
    // PHN.
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");

    h.rigDial->set(21'074'000, "PKTUSB");  // the mode switch shows the digital chapter set
    ASSERT_TRUE(statusIs("Rig: 21,074.0 kHz  PKTUSB"));
    EXPECT_EQ(h.window->text(Control::cboMode), "DIG");
    EXPECT_TRUE(h.window->isVisible(Control::lstDigChapsWrk));
    EXPECT_FALSE(h.window->isVisible(Control::lstCWChapswrked));

    // The band chooser stays on 15, the band set by the previous dial value of 21,074 kHz, because
    // 10,110 kHz belongs to no contest band.
    h.rigDial->set(10'110'000, "CW");  // no contest band: the band chooser stays
    ASSERT_TRUE(statusIs("Rig: 10,110.0 kHz out of band  CW"));
    EXPECT_EQ(h.window->text(Control::cboBand), "15");
    EXPECT_EQ(h.window->text(Control::cboMode), "CW");
}

TEST_F(RigFollow, InsertLogsTheBandAndModeTheRigShows) {
    h.rigDial->set(3'550'000, "CW");
    ASSERT_TRUE(statusIs("Rig: 3,550.0 kHz  CW"));
    h.keys("K1ABC");
    h.tab();
    h.tab(2);
    h.keys("42");
    h.tab();
    h.pressInsert();
    // The 42 typed lands as the zero-padded "042", and the 80 m band comes from the 3,550 kHz
    // dial. The failure message prints the whole log file.
    EXPECT_NE(h.folder.read("cvqsolog.txt").find("\"K1ABC   \",\"599 \",\"599 \",\"042\",\"       \",\"80 \",\"CW \""),
              std::string::npos)
        << h.folder.read("cvqsolog.txt");
}

TEST_F(RigFollow, BandChosenByHandTunesTheRigToWhereItLastWasOrTheBandsStart) {
    // 40 m has no remembered dial yet, so the rig goes to 7,025.0 kHz. Later clicks return to the
    // last dial seen on each band: 14,025 kHz on 20 and 7,031.5 kHz on 40.
    h.keybook->menuClicked(Menu::mnuBandMode40);  // never on 40 yet: the CW start
    ASSERT_TRUE(statusIs("Rig: 7,025.0 kHz  CW"));
    h.rigDial->set(7'031'500, "CW");
    ASSERT_TRUE(statusIs("Rig: 7,031.5 kHz  CW"));
    h.keybook->menuClicked(Menu::mnuBandMode20);
    ASSERT_TRUE(statusIs("Rig: 14,025.0 kHz  CW"));  // where it was on 20
    h.keybook->menuClicked(Menu::mnuBandMode40);
    ASSERT_TRUE(statusIs("Rig: 7,031.5 kHz  CW"));
    // tunedTo is read under the fake's mutex, which the rig side uses when it records each tune.
    std::lock_guard lock(h.rigDial->mutex);
    EXPECT_EQ(h.rigDial->tunedTo, (std::vector<long long>{7'025'000, 14'025'000, 7'031'500}));
}

TEST_F(RigFollow, AModeChosenByHandPutsTheRigInThatMode) {
    struct Case {
        Menu command;
        long long dial;
        const char* rigMode;
        const char* chooser;
    };
    // The phone command picks the sideband from the frequency: USB at 14,025 kHz and LSB at 7,025
    // kHz.
    const Case cases[] = {{Menu::mnuPhoneMode, 14'025'000, "USB", "PHN"},
                          {Menu::mnuPhoneMode, 7'025'000, "LSB", "PHN"},
                          {Menu::mnuDigitalMode, 7'025'000, "PKTUSB", "DIG"},
                          {Menu::mnuCWMode, 7'025'000, "CW", "CW"}};
    for (const Case& c : cases) {
        // Each case starts in a mode other than its target, USB before the CW case and CW
        // otherwise, so only the menu click can produce the expected mode.
        h.rigDial->set(c.dial, c.command == Menu::mnuCWMode ? "USB" : "CW");
        // This waits only for the frequency to appear in the status, because the mode is what the
        // click that follows must change.
        ASSERT_TRUE(h.waitForWindow([&] {
            const auto s = h.window->rigStatus;
            return s.find(kilohertzText(c.dial)) != std::string::npos;
        }));
        h.keybook->menuClicked(c.command);
        EXPECT_TRUE(statusIs("Rig: " + kilohertzText(c.dial) + " kHz  " + c.rigMode)) << c.rigMode;
        EXPECT_EQ(h.window->text(Control::cboMode), c.chooser) << c.rigMode;
    }
}

TEST_F(RigFollow, ARigThatStopsAnsweringIsSaidToBeGoneAndPickedUpAgain) {
    h.rigDial->setAnswering(false);
    // The status must report the rig as not connected once it stops answering, and rigConnected
    // must agree.
    ASSERT_TRUE(statusIs("Rig: not connected"));
    EXPECT_FALSE(h.keybook->rig().rigConnected());
    // Typing and logging go on without it.
    h.keys("K1ABC");
    h.tab();
    // 599 appearing after the call shows that typing still works with the rig gone.
    EXPECT_EQ(h.window->text(Control::txtYears), "599");

    h.rigDial->set(14'250'000, "USB");
    h.rigDial->setAnswering(true);
    // The fake answers again at a new dial, and the status must show it without any reload.
    EXPECT_TRUE(statusIs("Rig: 14,250.0 kHz  USB"));  // within the retry interval
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
}

TEST_F(RigFollow, NoReminderBlinksWhileTheRigIsConnected) {
    h.keybook->menuClicked(Menu::mnupromptON);
    h.keys("K1ABC");
    h.tab(4);
    ASSERT_EQ(h.window->focused(), Control::txtName);
    // With prompts on and the rig connected, moving to the name field must leave Timer3 stopped.
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer3));
}

TEST(RigSettingsForm, SavedInItsOwnFileAndConnectedAtOnce) {
    Harness h;
    h.seedRegistered();
    h.load();
    EXPECT_EQ(h.window->rigStatus, "Rig: not connected");
    const RigSettings chosen{.model = 1, .port = "", .serialSpeed = 0, .pollMs = 300, .connectAtStart = true};
    h.dialogs.answerRigSettings(chosen);
    h.keybook->menuClicked(Menu::mnuRigSettings);
    EXPECT_TRUE(h.waitForWindow([&] { return h.keybook->rig().rigConnected(); }));
    EXPECT_EQ(readRigSettings(h.disk), chosen);
    // The settings are written as one CRLF-ended line: model, quoted port, serial speed, poll
    // interval and a quoted YES for connecting at start.
    EXPECT_EQ(h.folder.read("KeybookRig.txt"), "1,\"\",0,300,\"YES\"\r\n");

    // The next start connects by itself, and the form shows what is stored.
    h.reload();
    EXPECT_TRUE(h.waitForWindow([&] { return h.keybook->rig().rigConnected(); }));
    // A nullopt answer cancels the form. rigSettingsShown[1] is the second showing, and it must
    // carry the stored settings.
    h.dialogs.answerRigSettings(std::nullopt);
    h.keybook->menuClicked(Menu::mnuRigSettings);
    ASSERT_EQ(h.dialogs.rigSettingsShown.size(), 2u);
    EXPECT_EQ(h.dialogs.rigSettingsShown[1], chosen);
    EXPECT_TRUE(h.keybook->rig().rigConnected());  // Cancel changes nothing
}

TEST(RigSettingsForm, ADamagedFileMeansNoRig) {
    // The four damaged contents are an empty file, a non-numeric model, too few fields and a zero
    // poll interval, and each must read back as the default RigSettings.
    for (const char* stored : {"", "\"x\",\"\",0,300,\"YES\"\r\n", "1,\"\",0\r\n", "1,\"\",0,0,\"YES\"\r\n"}) {
        Harness h;
        h.seedRegistered();
        h.folder.write("KeybookRig.txt", stored);
        EXPECT_EQ(readRigSettings(h.disk), RigSettings{}) << stored;
    }
}

}  // namespace
}  // namespace keybook::test
