#include "app/quit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

// _exit is safe in a signal handler; stdio buffers are dropped, which is what "nothing written"
// asks for.
void EndNow(int) {
    _exit(0);
}

}  // namespace

void EndOnQuitSignals() {
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
