#pragma once
// The keying port as the keyer needs it: open numbered port n (8 data bits, no parity, one
// stop bit), close it, test it and switch its DTR line. Nothing is sent or received. An
// open leaves DTR and RTS released, whatever the operating system did to them on opening.

namespace keybook {

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // False when the port does not exist, is no serial port or is in use. A port that was
    // open before is closed only once the new one is open, so a failed open leaves it
    // keying as it did; reopening the port that is open closes it first.
    virtual bool open(int port) = 0;
    // False when no port was open or closing failed.
    virtual bool close() = 0;
    virtual bool isOpen() const = 0;
    // Asserted is key down. Does nothing while no port is open. False when the switch
    // failed (a USB adapter pulled out): the line's level is then unknown.
    virtual bool setDtr(bool asserted) = 0;
};

}  // namespace keybook
