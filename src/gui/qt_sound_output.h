#pragma once
// Practice sound to the computer's default sound output through Qt Multimedia. The samples
// are pushed as the practice hands them over; what the device cannot take yet waits here
// and follows on a timer, so the practice's tick never waits for the device.

#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QTimer>
#include <memory>

#include "platform/sound_output.h"

namespace keybook::qt {

class QtSoundOutput : public QObject, public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;
    bool start(int sampleRate) override;
    void write(const std::vector<std::int16_t>& samples) override;
    void finish() override;
    std::string failure() const override { return failure_; }
    std::string destination() const override { return "the sound output"; }

private:
    void feed();

    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
    QByteArray waiting_;
    QTimer feeder_;
    bool finishing_ = false;
    std::string failure_;
};

}  // namespace keybook::qt
