#include "photo_fixtures.h"

#include <algorithm>
#include <cstdlib>


bool HaveTool(const std::string& name) {
    return RunQuietly("command -v " + name);
}

std::string MissingTools(const std::vector<std::string>& names) {
    std::string missing;
    for (const std::string& name : names) {
        if (!HaveTool(name))
            missing += (missing.empty() ? "" : " ") + name;
    }
    return missing;
}

bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

ColorDistance Distance(CImageImpl& a, CImageImpl& b) {
    ColorDistance d;
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0)
        return d;
    int max = 0;
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            BYTE ca[3];
            BYTE cb[3];
            if (!a.GetColor(x, y, &ca[0], &ca[1], &ca[2]) ||
                !b.GetColor(x, y, &cb[0], &cb[1], &cb[2]))
                return d;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(ca[c] - cb[c]);
                max = std::max(max, diff);
                sum += diff;
            }
        }
    }
    d.max = max;
    d.mean = sum / (3.0 * a.width * a.height);
    return d;
}
