// The program's entry point. It hands the command line to the application framework and creates
// nothing else, so a start that opens no window needs no display.
#include "platform/win_app.h"

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
