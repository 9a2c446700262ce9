// Shows a settings record in a test's failure message as the file would hold it, key by key.
#pragma once

#include <ostream>

#include "settings/saver_settings.h"
#include "settings/setting_table.h"

inline void PrintTo(const SaverSettings& settings, std::ostream* out) {
    *out << "{";
    const char* separator = "";
    for (const SettingRow& row : kSettingTable) {
        *out << separator << row.key << "=" << SettingValueText(settings, row).c_str();
        separator = " ";
    }
    *out << "}";
}
