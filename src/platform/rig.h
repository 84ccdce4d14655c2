#pragma once
// The radio as rig control needs it: connect by Hamlib model and port, read the dial
// frequency and mode, tune. One RigControl thread makes every call but interrupt, so an
// implementation need not be thread-safe otherwise; each call is meant to block for up to its
// time-out, but a radio that keeps sending without ever ending a line can hold one longer.

#include <optional>
#include <string>
#include <vector>

namespace keybook {

struct RigSettings {
    int model = 0;             // Hamlib's model number; 0 is no rig
    std::string port{};        // a device (/dev/ttyUSB0) or a rigctld's host:port
    int serialSpeed = 0;       // baud; 0 keeps the model's default
    int pollMs = 500;
    bool connectAtStart = false;
    friend bool operator==(const RigSettings&, const RigSettings&) = default;
};

struct RigReading {
    long long hertz = 0;
    std::string mode;  // as Hamlib names it: "USB", "CW", "PKTUSB"
    friend bool operator==(const RigReading&, const RigReading&) = default;
};

struct RigModel {
    int number;
    std::string maker, name;
};

class Rig {
public:
    virtual ~Rig() = default;
    // False, with the reason, when the rig cannot be reached.
    virtual bool open(const RigSettings&, std::string& why) = 0;
    virtual void close() = 0;
    // Nothing, with the reason, when the rig stopped answering.
    virtual std::optional<RigReading> read(std::string& why) = 0;
    virtual bool tune(long long hertz) = 0;
    // A mode as Hamlib names it ("USB", "CW", "PKTUSB"), with the rig's own filter width.
    virtual bool setMode(const std::string& mode) = 0;
    // Keying through the rig's CAT link: whether this rig takes Morse as text at all, text
    // to key after what it is keying, an end to all of it, and the speed of its keyer in
    // PARIS words per minute. A rig that cannot says false.
    virtual bool keysMorse() const { return false; }
    virtual bool sendMorse(const std::string&) { return false; }
    virtual bool stopMorse() { return false; }
    virtual bool setMorseSpeed(int) { return false; }
    // From any thread, while a call may be under way on the rig's own: cuts the connection
    // so that the call returns soon, where the connection allows it.
    virtual void interrupt() {}
};

}  // namespace keybook
