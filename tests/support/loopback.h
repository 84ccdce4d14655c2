#pragma once
// A TCP port on the loopback address that nothing listens on at the moment, for a rigctld
// that a test or a benchmark starts.

namespace keybook::test {

int freeLoopbackPort();

}  // namespace keybook::test
