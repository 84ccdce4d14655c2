/*
 * Reads the computer's local date, time and UTC offset through Qt's clock.
 */
#include "gui/system_clock.h"

#include <QDateTime>

namespace keybook::qt {

LocalTime SystemClock::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    return {t.date().year(), t.date().month(),   t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second()};
}

double SystemClock::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

// The offset is negated: local time plus this gives UTC, so at UTC+2 it returns -7200.
int SystemClock::secondsToUtc() const { return -QDateTime::currentDateTime().offsetFromUtc(); }

}  // namespace keybook::qt
