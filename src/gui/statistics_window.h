#pragma once
// The Statistics window (View, Statistics…): the contacts of each hour as bars stacked by
// band (Qt Charts), and a table of the chapters worked in each mode. It shows what it is
// given when opened; the log is read again each time it is opened.

#include <QWidget>

namespace keybook {
struct LogStatistics;
}

class QTableWidget;
class QChartView;

namespace keybook::qt {

class StatisticsWindow : public QWidget {
public:
    explicit StatisticsWindow(QWidget* parent = nullptr);
    void show(const LogStatistics&);

    QChartView* chartView() const { return chart_; }
    QTableWidget* chapterTable() const { return chapters_; }

private:
    QChartView* chart_;
    QTableWidget* chapters_;
};

}  // namespace keybook::qt
