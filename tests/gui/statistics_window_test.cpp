// View, Statistics… in the real window, opened with the operator's keys: the contacts of each
// hour stacked by band in a Qt chart, and the chapters worked per mode, dupes left out.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QMenu>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTest>

#include "gui/statistics_window.h"
#include "operator_window.h"

namespace keybook::test {
namespace {

// Everything the test uses (the folder, the window and the record of message boxes) comes from
// OperatorWindow.
class StatisticsWindowTest : public OperatorWindow {};

TEST_F(StatisticsWindowTest, ViewStatisticsShowsContactsPerHourByBandAndChaptersPerMode) {
    seedRegisteredFolder(folder);
    // Four lines: W1AW and K1ABC on 20 m phone, W1AW again on 20 m marked DUPE, and N5XX on 40 m
    // CW. The counts below follow from these: 20 m has 2, 40 m has 1, phone has chapters 012 and
    // 013, and CW has 044.
    folder.write("cvqsolog.txt", logLine("W1AW", "012", "ANN", "20", "PHN") +
                                     logLine("K1ABC", "013", "BOB", "20", "PHN") +
                                     logLine("W1AW", "012", "ANN", "20", "PHN", "DUPE") +
                                     logLine("N5XX", "044", "SAM", "40", "CW"));
    start();
    // Alt is held around V and released, so the menu bar opens View by its mnemonic, as the
    // operator's own keys would.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    // S is sent only once the View popup is up. Until then it would go to the focused field
    // instead.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr, 2000);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
    QTRY_VERIFY_WITH_TIMEOUT(window->statisticsWindow() && window->statisticsWindow()->isVisible(), 2000);

    qt::StatisticsWindow& stats = *window->statisticsWindow();
    EXPECT_EQ(stats.chartView()->accessibleName().toStdString(), "Contacts per hour and band");
    QChart* chart = stats.chartView()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* series = qobject_cast<QStackedBarSeries*>(chart->series()[0]);
    ASSERT_TRUE(series);
    ASSERT_EQ(series->count(), 2);  // the two bands the log holds, in the chooser's order
    EXPECT_EQ(series->barSets()[0]->label().toStdString(), "40 m");
    // With a single hour category, at(0) is the band's whole count.
    EXPECT_EQ(series->barSets()[0]->at(0), 1);
    EXPECT_EQ(series->barSets()[1]->label().toStdString(), "20 m");
    EXPECT_EQ(series->barSets()[1]->at(0), 2);  // the dupe left out
    auto* hours = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(hours);
    // One category, so all four lines fall in the same hour.
    EXPECT_EQ(hours->categories(), QStringList{QStringLiteral("12/06 14:00")});

    QTableWidget& table = *stats.chapterTable();
    // One row per mode with a contact, CW before PHN. Column 1 is the count of chapters and column
    // 2 lists them.
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.item(0, 0)->text().toStdString(), "CW");
    EXPECT_EQ(table.item(0, 1)->text().toStdString(), "1");
    EXPECT_EQ(table.item(1, 0)->text().toStdString(), "PHN");
    EXPECT_EQ(table.item(1, 1)->text().toStdString(), "2");
    EXPECT_EQ(table.item(1, 2)->text().toStdString(), "012 013");
    // Opening the statistics shows no message box.
    EXPECT_EQ(answers.shown, std::vector<std::string>{});
}

}  // namespace
}  // namespace keybook::test
