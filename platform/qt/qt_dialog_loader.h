// Where the program looks for its dialog module (slidora-dialogs.so), as plain functions over
// folders, apart from opening it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

// A folder the module may lie in. A folder found from the program's own place is taken as it is;
// one named when the program was built (`built`: the build's own folder) is taken only when it and
// the module in it belong to `user` or root and neither may be written by anyone else, since on
// another machine anyone may have made a folder of that name.
struct DialogModuleFolder {
    std::filesystem::path path;
    bool built = false;
};

// The folders the program at `program` looks in, in order: beside it (a copy of the build's
// program with its module), where an install puts the module relative to the program, and the
// folder of the build that made the program.
std::vector<DialogModuleFolder> DialogModuleFolders(const std::filesystem::path& program);

// The module in the first folder that holds one it may take; empty when none does.
std::filesystem::path FindDialogModule(std::span<const DialogModuleFolder> folders, uid_t user);

// The line that says where the module was looked for and not found, without its end of line.
std::string DialogModuleNotFound(std::span<const DialogModuleFolder> folders);
