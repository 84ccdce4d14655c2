// The time from an F-key to the first byte of its text at a WinKeyer: the window's handler
// for the key (Keybook::Form_KeyUp, which the Qt window calls for the key's release), the
// WinKeyer keyer writing through the real serial code to a pseudo-terminal, and the
// emulated keyer reading it there, its reading thread taking the time. Prints the figures
// of many presses; nothing is asserted.
//
//   keybook_fkey_bench [--presses 200]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "keyer/winkeyer.h"
#include "os/posix_byte_link.h"
#include "support/harness.h"
#include "support/winkeyer_emulator.h"

using namespace keybook;
using namespace keybook::test;
using namespace std::chrono_literals;

namespace {

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int presses = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--presses")) presses = std::max(1, std::atoi(argv[++i]));

    WinKeyerEmulator emulator{1ms};
    if (!emulator.ok()) {
        std::printf("F-key to WinKeyer: no pseudo-terminal on this system, nothing to measure\n");
        return 0;
    }
    Harness h;
    const std::string device = emulator.slavePath();
    h.makeKeyer = [device]() -> std::unique_ptr<KeyerOutput> {
        return std::make_unique<WinKeyer>(std::make_unique<PosixByteLink>(device));
    };
    h.seedRegistered();
    h.reload();
    h.keybook->menuClicked(Menu::cmmPort1);
    if (!emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.hostOpen(); })) {
        std::printf("F-key to WinKeyer: the emulated keyer was not opened\n");
        return 1;
    }
    h.window->setText(Control::txtF1, "E");
    std::vector<double> micros;
    int lost = 0;
    for (int i = 0; i < presses; ++i) {
        emulator.mark();
        h.keybook->Form_KeyUp(key::kF1, 0);
        if (!emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.firstTextAfterMark().count() >= 0; })) {
            ++lost;
            continue;
        }
        micros.push_back(static_cast<double>(emulator.firstTextAfterMark().count()) / 1000.0);
        h.keybook->keying().keyer().waitUntilIdle(2s);
        h.window->runPosted();
    }
    h.keybook->menuClicked(Menu::mnudisablePort);
    if (micros.empty()) {
        std::printf("F-key to WinKeyer: no byte arrived in %d presses\n", presses);
        return 1;
    }
    std::printf("F-key to WinKeyer  %zu presses of F1 (\"E\") to the first text byte at the emulator on %s: "
                "median %.0f us, 90%% %.0f us, 99%% %.0f us, largest %.0f us; %d never arrived\n",
                micros.size(), device.c_str(), percentile(micros, 0.5), percentile(micros, 0.9),
                percentile(micros, 0.99), *std::max_element(micros.begin(), micros.end()), lost);
    return 0;
}
