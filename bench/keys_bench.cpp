// Keys per contact: the operator's keys for a history hit, a new station and a dupe, with
// Fast Entry off and on, counted while a real Keybook (on the test harness's fake window and
// a real data folder) logs each contact. A message box counts as the one key that answers
// it. Each figure is checked to have logged its contact; nothing is assumed.

#include <cstdio>
#include <functional>
#include <string>

#include "support/harness.h"

namespace keybook::test {
namespace {

struct Operator {
    Harness& h;
    int keys = 0;
    void type(const std::string& text) {
        h.keys(text);
        keys += static_cast<int>(text.size());
    }
    void tab() {
        h.tab();
        ++keys;
    }
    void enter() {
        h.keybook->keyPress(*h.window->focused(), key::kEnter);
        ++keys;
    }
    void insert() {
        h.pressInsert();
        ++keys;
    }
};

struct Case {
    const char* name;
    std::function<void(Operator&)> off, on;
};

// Returns the keys, or -1 when the contact was not logged.
int count(bool fastEntry, const std::function<void(Operator&)>& contact) {
    Harness h;
    h.seedRegistered();
    h.folder.write("cvhistory.txt", "\"K3ZA\",\"011\",\"ZED\"\r\n");
    h.folder.write("cvqsolog.txt", QsoRecord::fromFields({"W2OP", "59", "59", "017", "BOB", "20", "PHN",
                                                          "12/06/2026", "14:00", ""}).toLine() + "\r\n");
    h.folder.write("KeybookFastEntry.txt", fastEntry ? "\"ON\"\r\n" : "\"OFF\"\r\n");
    h.dialogs.answerYes("is a Dupe this Band & Mode");  // the key that confirms a dupe
    h.load();
    h.keybook->timerTick(TimerId::Timer1);
    const std::size_t before = h.folder.read("cvqsolog.txt").size();
    Operator op{h};
    contact(op);
    const bool logged = h.folder.read("cvqsolog.txt").size() > before;
    return logged ? op.keys + static_cast<int>(h.dialogs.shown().size()) : -1;
}

}  // namespace
}  // namespace keybook::test

int main() {
    using namespace keybook::test;
    const Case cases[] = {
        {"history hit (K3ZA)",
         [](Operator& o) { o.type("K3ZA"); o.tab(); o.insert(); },
         [](Operator& o) { o.type("K3ZA"); o.enter(); o.enter(); }},
        {"new station (N1NEW 042 NED)",
         [](Operator& o) {
             o.type("N1NEW"); o.tab(); o.tab(); o.tab(); o.type("42"); o.tab(); o.type("NED"); o.insert();
         },
         [](Operator& o) { o.type("N1NEW"); o.enter(); o.type("42"); o.enter(); o.type("NED"); o.enter(); }},
        {"dupe (W2OP)",
         [](Operator& o) { o.type("W2OP"); o.tab(); o.insert(); },
         [](Operator& o) { o.type("W2OP"); o.enter(); o.enter(); }},
    };
    std::printf("keys per contact (a message box answered counts one key; -1: not logged)\n");
    std::printf("  %-30s %16s %16s\n", "", "Fast Entry off", "Fast Entry on");
    for (const Case& c : cases)
        std::printf("  %-30s %16d %16d\n", c.name, count(false, c.off), count(true, c.on));
    return 0;
}
