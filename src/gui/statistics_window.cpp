/*
 * Shows a log's statistics in a top-level window: contacts per hour as bars stacked by band, and a
 * table of the chapters worked in each mode. show rebuilds both from the given LogStatistics on
 * every call, replacing the chart and clearing the table, then brings the window forward.
 */
#include "gui/statistics_window.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <set>

#include "app/views/statistics.h"
#include "gui/qt_text.h"
#include "logbook/band_mode.h"

namespace keybook::qt {

StatisticsWindow::StatisticsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), chart_(new QChartView), chapters_(new QTableWidget(0, 3)) {
    setWindowTitle(QStringLiteral("Statistics"));
    setObjectName(QStringLiteral("statisticsWindow"));
    auto* layout = new QVBoxLayout(this);
    chart_->setObjectName(QStringLiteral("contactsPerHour"));
    chart_->setAccessibleName(QStringLiteral("Contacts per hour and band"));
    chart_->setMinimumSize(520, 300);
    layout->addWidget(chart_, 1);
    auto* caption = new QLabel(QStringLiteral("Chapters worked per mode"));
    caption->setBuddy(chapters_);
    layout->addWidget(caption);
    chapters_->setObjectName(QStringLiteral("chaptersPerMode"));
    chapters_->setAccessibleName(QStringLiteral("Chapters worked per mode"));
    chapters_->setHorizontalHeaderLabels({QStringLiteral("Mode"), QStringLiteral("Chapters"),
                                          QStringLiteral("Worked")});
    chapters_->horizontalHeader()->setStretchLastSection(true);
    chapters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(chapters_);
    resize(700, 560);
}

void StatisticsWindow::show(const LogStatistics& stats) {
    // One bar set per band, in the band chooser's order, for the bands the log holds.
    std::set<std::string> present;
    // Collects the bands found in any hour, so bands with no contacts get no bar set.
    for (const HourByBand& h : stats.hours)
        for (const auto& [band, n] : h.bands) present.insert(band);
    auto* series = new QStackedBarSeries;
    int highest = 0;
    // Walking kBandDefs rather than the set gives the chooser's order; a band in the log but not
    // in kBandDefs gets no bar set.
    for (const BandDef& d : kBandDefs) {
        const std::string band(d.chooser);
        if (!present.contains(band)) continue;
        auto* set = new QBarSet(fromCp1252(band) + QStringLiteral(" m"));
        for (const HourByBand& h : stats.hours) {
            const auto it = h.bands.find(band);
            *set << (it == h.bands.end() ? 0 : it->second);
        }
        series->append(set);
    }
    QStringList hours;
    for (const HourByBand& h : stats.hours) {
        hours << fromCp1252(hourLabel(h.hour));
        int total = 0;
        // The axis top is the largest stacked total: 3 contacts on 20 m and 2 on 40 m in one hour
        // give 5.
        for (const auto& [band, n] : h.bands) total += n;
        highest = std::max(highest, total);
    }
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Contacts per hour (UTC) and band"));
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(hours);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // At least 1, so a log with no contacts still gets a usable axis range.
    y->setRange(0, std::max(highest, 1));
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // setChart does not delete the chart it replaces, so the old one is deleted here after the
    // swap.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;

    // Drops the rows of the previous show before refilling.
    chapters_->setRowCount(0);
    for (const auto& [mode, worked] : stats.chapters) {
        const int row = chapters_->rowCount();
        chapters_->insertRow(row);
        QStringList list;
        for (const std::string& c : worked) list << fromCp1252(c);
        chapters_->setItem(row, 0, new QTableWidgetItem(fromCp1252(mode)));
        // Column 1 counts the chapters and column 2 lists them separated by blanks.
        chapters_->setItem(row, 1, new QTableWidgetItem(QString::number(worked.size())));
        chapters_->setItem(row, 2, new QTableWidgetItem(list.join(QStringLiteral(" "))));
    }
    QWidget::show();
    raise();
    activateWindow();
}

}  // namespace keybook::qt
