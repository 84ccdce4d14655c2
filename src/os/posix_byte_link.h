#pragma once
// A serial device as a byte link at 1200 baud, 8 data bits, no parity, 2 stop bits: the
// WinKeyer protocol's settings. Opened exclusively, as the keying port is.

#include <atomic>
#include <string>

#include "platform/byte_link.h"

namespace keybook {

class PosixByteLink final : public ByteLink {
public:
    explicit PosixByteLink(std::string device) : device_(std::move(device)) {}
    ~PosixByteLink() override { close(); }
    PosixByteLink(const PosixByteLink&) = delete;
    PosixByteLink& operator=(const PosixByteLink&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool write(const std::vector<std::uint8_t>& bytes) override;
    std::optional<std::vector<std::uint8_t>> read(std::chrono::milliseconds timeout) override;

private:
    std::string device_;
    std::atomic<int> fd_{-1};  // read on the keyer's reading thread
};

}  // namespace keybook
