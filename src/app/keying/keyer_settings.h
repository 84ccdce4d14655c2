#pragma once
// Which keyer keys the transmitter: the one Keyer Settings chose (kept in the data folder)
// or the command line's for this run, built from the platform's parts.

#include <functional>
#include <memory>
#include <string>

#include "app/keying/keyer_settings_file.h"
#include "keyer/keyer_output.h"
#include "keyer/keying_clock.h"
#include "platform/byte_link.h"
#include "platform/keyer_choice.h"
#include "platform/serial_line.h"
#include "platform/thread_priority.h"

namespace keybook {

class RigControl;

using KeyerBuilder = std::function<std::unique_ptr<KeyerOutput>(const KeyerChoice&)>;

// Builds the keyer a choice names: the DTR keyer of `serial`, a WinKeyer on a device opened
// through `openLink`, or the rig keyer of `rig`. A WinKeyer without `openLink` is the DTR
// keyer. Everything given must outlive the keyers built.
KeyerBuilder keyerBuilder(SerialLine& serial, KeyingClock& clock, ThreadPriority& priority,
                          std::function<std::unique_ptr<ByteLink>(const std::string&)> openLink,
                          RigControl* rig);

// How the Keyer Settings form and the status line name a choice.
std::string keyerName(const KeyerChoice&);

}  // namespace keybook
