// The end that a screen-saver daemon or an idle watcher asks for with a signal.
#pragma once

// From now on SIGTERM, SIGINT and SIGHUP end the program at once with exit code 0, also in the
// middle of decoding a picture. The show only reads, so there is nothing to save or finish.
void EndOnQuitSignals();
