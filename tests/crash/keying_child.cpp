// The process the keying-port test ends while it holds the key down: it opens port 1,
// keys long dashes at 2 wpm and says "keying" once the keyer runs. argv[1] "guarded"
// installs the program's signal handlers first; anything else leaves them out, so that the
// port's watchdog process alone has to release the line.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "keyer/keyer.h"
#include "os/keying_guard.h"
#include "os/posix_serial_line.h"
#include "os/realtime.h"

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "guarded") == 0) keybook::guardKeyingLine();
    keybook::PosixSerialLine line;
    keybook::SteadyKeyingClock clock;
    keybook::OsThreadPriority priority;
    keybook::Keyer keyer(line, clock, priority);
    keyer.setUnit(std::chrono::milliseconds(600));
    if (!keyer.openPort(1)) return 3;
    keyer.send("TTTTTTTTTT");
    std::puts("keying");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}
