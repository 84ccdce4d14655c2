#pragma once
// A serial link that carries bytes both ways, for a keyer that is spoken to (the WinKeyer
// protocol) rather than switched. The device is fixed when the link is made.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace keybook {

class ByteLink {
public:
    virtual ~ByteLink() = default;
    // False when the device does not exist, is no serial port or is in use.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // False when the device failed (a USB keyer pulled out).
    virtual bool write(const std::vector<std::uint8_t>& bytes) = 0;
    // Whatever arrives within `timeout`, empty when nothing did; nullopt when the device
    // failed or no link is open.
    virtual std::optional<std::vector<std::uint8_t>> read(std::chrono::milliseconds timeout) = 0;
};

}  // namespace keybook
