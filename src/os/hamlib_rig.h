#pragma once
// The radio through Hamlib: any model Hamlib knows, on a serial device or through a rigctld
// (model 2, "host:port"). Every call is bounded by Hamlib's own time-out, set short, and
// retries are left to RigControl so that a switched-off rig never holds its thread long.

#include <mutex>
#include <vector>

#include "platform/rig.h"

struct s_rig;

namespace keybook {

class HamlibRig : public Rig {
public:
    HamlibRig();
    ~HamlibRig() override;
    bool open(const RigSettings&, std::string& why) override;
    void close() override;
    std::optional<RigReading> read(std::string& why) override;
    bool tune(long long hertz) override;
    bool setMode(const std::string& mode) override;
    bool keysMorse() const override;
    bool sendMorse(const std::string& text) override;
    bool stopMorse() override;
    bool setMorseSpeed(int wpm) override;
    void interrupt() override;

private:
    s_rig* rig_ = nullptr;
    // The open connection's socket, for interrupt; -1 without one (a serial port included).
    std::mutex socketMutex_;
    int socket_ = -1;
};

// Every model in Hamlib's registry, by number, as rigctl -l lists them.
std::vector<RigModel> hamlibModels();

}  // namespace keybook
