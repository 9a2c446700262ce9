// A CSaverWnd whose list and order the tests can look at and fill.
#pragma once

#include <string>
#include <vector>

#include "slideshow/saver_wnd.h"

class SaverWndProbe : public CSaverWnd {
public:
    using CSaverWnd::CSaverWnd;
    using CSaverWnd::cursor;
    using CSaverWnd::fileList;
    using CSaverWnd::order;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (POSITION at = fileList.GetHeadPosition(); at;)
            names.push_back(fileList.GetNext(at).str());
        return names;
    }
};

inline SaverSettings SettingsFor(const std::string& imagePath, bool gif = false, int dispTurn = 0,
                                 int dispMode = 0) {
    SaverSettings settings;
    settings.imagePath = imagePath.c_str();
    settings.gif = gif;
    settings.dispTurn = dispTurn;
    settings.dispMode = dispMode;
    return settings;
}
