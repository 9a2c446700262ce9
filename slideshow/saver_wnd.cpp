#include "slideshow/saver_wnd.h"

#include <cstdlib>
#include <ctime>

CSaverWnd::CSaverWnd(SaverSettings settings)
    : bgColor(settings.bgColor),
      info(settings.info),
      gif(settings.gif),
      dispTurn(settings.dispTurn),
      dispMode(settings.dispMode),
      waitSec(settings.waitSec),
      imagePath(std::move(settings.imagePath)) {
    ScanFolder();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// The picture is released where the window is destroyed; the order may still be held when the
// object never had a window.
CSaverWnd::~CSaverWnd() {
    delete[] order;
    order = nullptr;
}
