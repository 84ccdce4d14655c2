#pragma once
// What keys the transmitter: the DTR line of the serial port SetPort opens, a WinKeyer-
// protocol keyer on a device, or the rig's CAT link. Chosen in Keyer Settings, kept in the
// data folder, or for one run on the command line.

#include <string>

namespace keybook {

struct KeyerChoice {
    enum class Kind { Dtr, WinKeyer, Rig } kind = Kind::Dtr;
    // The WinKeyer's device; for the DTR line from the command line, the device port 1
    // opens. Empty for the rig.
    std::string device;
    bool operator==(const KeyerChoice&) const = default;
};

}  // namespace keybook
