/*
 * Plays 16-bit mono samples on the default audio output by pushing bytes into a QAudioSink. start
 * opens the sink and starts a 20 ms feeder timer; write queues samples and feeds at once; feed
 * hands over as many queued bytes as the sink has room for, and the timer sends the rest later.
 * Once finish is called, a feed that finds the queue empty and the sink no longer active stops the
 * timer and sink, after which writes are ignored.
 */
#include "gui/qt_sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>

namespace keybook::qt {

QtSoundOutput::QtSoundOutput() {
    feeder_.setInterval(20);
    connect(&feeder_, &QTimer::timeout, this, [this] { feed(); });
}

QtSoundOutput::~QtSoundOutput() {
    feeder_.stop();
    if (sink_) sink_->stop();
}

bool QtSoundOutput::start(int sampleRate) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        failure_ = "no sound output was found";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        failure_ = device.description().toStdString() + " does not play 16-bit mono at " +
                   std::to_string(sampleRate) + " Hz";
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(device, format);
    // Room for a second: the practice hands over a quarter of a second ahead.
    sink_->setBufferSize(sampleRate * 2);
    device_ = sink_->start();
    if (!device_ || sink_->error() != QAudio::NoError) {
        failure_ = device.description().toStdString() + " could not be opened";
        sink_.reset();
        device_ = nullptr;
        return false;
    }
    feeder_.start();
    return true;
}

void QtSoundOutput::write(const std::vector<std::int16_t>& samples) {
    if (!device_) return;
    waiting_.append(reinterpret_cast<const char*>(samples.data()),
                    static_cast<qsizetype>(samples.size() * sizeof(std::int16_t)));
    feed();
}

void QtSoundOutput::feed() {
    if (!device_ || !sink_) return;
    if (!waiting_.isEmpty()) {
        // Never more than the sink says it can take; the rest stays queued, and a short write
        // removes only the bytes taken.
        const qsizetype room = std::min<qsizetype>(sink_->bytesFree(), waiting_.size());
        if (room > 0) {
            const qint64 taken = device_->write(waiting_.constData(), room);
            if (taken > 0) waiting_.remove(0, taken);
        }
    }
    // At the end the sound plays out, then the device is let go.
    if (finishing_ && waiting_.isEmpty() && sink_->state() != QAudio::ActiveState) {
        feeder_.stop();
        sink_->stop();
        device_ = nullptr;
    }
}

void QtSoundOutput::finish() { finishing_ = true; }

}  // namespace keybook::qt
