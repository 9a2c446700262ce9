#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/module_path.h"
#include "platform/qt/qt_dialog_module.h"

namespace {

// The folders the module may lie in: beside the program first (the build tree), then where an
// install puts it, relative to the program's folder.
void* OpenModule() {
    const std::filesystem::path program = RunningProgramPath();
    if (program.empty())
        return nullptr;
    const std::filesystem::path folder = program.parent_path();
    for (const std::filesystem::path& path :
         {folder / kDialogModuleName,
          folder / SLIDORA_DIALOG_MODULE_FROM_PROGRAM / kDialogModuleName}) {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            continue;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
        std::fprintf(stderr, "%s\n", dlerror());
        return nullptr;
    }
    std::fprintf(stderr, "%s not found beside %s\n", kDialogModuleName, program.c_str());
    return nullptr;
}

}  // namespace

std::unique_ptr<DialogServices> LoadQtDialogServices() {
    void* module = OpenModule();
    if (!module)
        return nullptr;
    using Create = DialogServices* (*)();
    auto create = reinterpret_cast<Create>(dlsym(module, "SlidoraCreateDialogServices"));
    if (!create) {
        std::fprintf(stderr, "%s\n", dlerror());
        dlclose(module);
        return nullptr;
    }
    return std::unique_ptr<DialogServices>(create());
}

void InstallQtDialogModuleFactory() {
    AfxSetDialogServicesFactory(&LoadQtDialogServices);
}
