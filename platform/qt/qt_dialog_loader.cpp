/*
 * Finds, opens and enters the loadable dialog module. LoadQtDialogServices calls OpenModule, which
 * takes the program's own path and builds the ordered folder list with DialogModuleFolders.
 * FindDialogModule then keeps the first module that MayTake accepts for the effective user, and
 * dlopen loads it. The services come from the module's exported creator. Each failure writes one
 * line to standard error and yields null.
 */
#include "platform/qt/qt_dialog_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/module_path.h"
#include "platform/qt/qt_dialog_module.h"

namespace {

// Owned by `user` or root, of the kind `type` (S_IFREG, S_IFDIR; a symbolic link is neither), and
// writable by no group and no other user.
bool OwnedAlone(const std::filesystem::path& path, mode_t type, uid_t user) {
    struct stat status {};
    // lstat, not stat: a symbolic link reports its own type and so fails the type check instead of
    // being followed.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & S_IFMT) == type && (status.st_uid == user || status.st_uid == 0) &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool MayTake(const DialogModuleFolder& folder, const std::filesystem::path& module, uid_t user) {
    // A folder found from the program's place needs only the module to exist; the error_code
    // overload returns false on a failing lookup instead of throwing.
    if (!folder.built) {
        std::error_code error;
        return std::filesystem::exists(module, error);
    }
    return OwnedAlone(folder.path, S_IFDIR, user) && OwnedAlone(module, S_IFREG, user);
}

void* OpenModule() {
    const std::filesystem::path program = RunningProgramPath();
    if (program.empty()) {
        std::fprintf(stderr, "%s not found: the program's own path is unknown\n",
                     kDialogModuleName);
        return nullptr;
    }
    const std::vector<DialogModuleFolder> folders = DialogModuleFolders(program);
    // The effective user id, so a module owned by the user the program runs as passes OwnedAlone.
    const std::filesystem::path module = FindDialogModule(folders, geteuid());
    if (module.empty()) {
        std::fprintf(stderr, "%s\n", DialogModuleNotFound(folders).c_str());
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at once, so a module missing one fails here rather than at a
    // later call; RTLD_LOCAL keeps its symbols out of modules loaded later.
    if (void* opened = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL))
        return opened;
    std::fprintf(stderr, "%s\n", dlerror());
    return nullptr;
}

}  // namespace

std::vector<DialogModuleFolder> DialogModuleFolders(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    std::vector<DialogModuleFolder> folders = {
        {folder},
        {(folder / SLIDORA_DIALOG_MODULE_FROM_PROGRAM).lexically_normal()},
    };
    const std::filesystem::path build = SLIDORA_DIALOG_MODULE_BUILD_DIR;
    // When the build's folder is the program's own, it is already first in the list and is not
    // added again.
    if (build != folder)
        folders.push_back({build, true});
    return folders;
}

std::filesystem::path FindDialogModule(std::span<const DialogModuleFolder> folders, uid_t user) {
    for (const DialogModuleFolder& folder : folders) {
        const std::filesystem::path module = folder.path / kDialogModuleName;
        if (MayTake(folder, module, user))
            return module;
    }
    return {};
}

std::string DialogModuleNotFound(std::span<const DialogModuleFolder> folders) {
    std::string line = std::string(kDialogModuleName) + " not found in";
    const char* separator = " ";
    for (const DialogModuleFolder& folder : folders) {
        line += separator + folder.path.string();
        if (folder.built)
            line += " (the build's, taken only when yours or root's and writable by no one else)";
        separator = ", ";
    }
    return line;
}

std::unique_ptr<DialogServices> LoadQtDialogServices() {
    void* module = OpenModule();
    if (!module)
        return nullptr;
    using Create = DialogServices* (*)();
    auto create = reinterpret_cast<Create>(dlsym(module, "SlidoraCreateDialogServices"));
    if (!create) {
        std::fprintf(stderr, "%s\n", dlerror());
        // Only a failed lookup closes the module; once the services are made it is never closed.
        dlclose(module);
        return nullptr;
    }
    return std::unique_ptr<DialogServices>(create());
}

void InstallQtDialogModuleFactory() {
    AfxSetDialogServicesFactory(&LoadQtDialogServices);
}
