// The program's one application object; AfxWinMain finds it when the program starts.
#include "app/saver_app.h"

CSaverApp theApp;
