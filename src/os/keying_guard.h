#pragma once
// Keeps a transmitter from being left keyed when the program ends in a way that skips the
// keyer's own release: a termination signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT), a crash
// that can still run code (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, std::terminate) and
// exit(). Each releases DTR first and then ends the program as it would have ended anyway.
// Closing the port is not enough: another process holding the port open keeps DTR as it was.

namespace keybook {

// Installs the handlers once; a signal the process ignores (SIGHUP under nohup) stays ignored.
void guardKeyingLine();

}  // namespace keybook
