// A copy of a built program in a folder of a test's own (where its settings file lies beside it),
// with the dialog module that the program opens from its folder.
#pragma once

#include <filesystem>
#include <string>

// Copies the program at `program` to `target`, and slidora-dialogs.so from beside it (when it is
// there) beside the copy.
inline void CopyProgram(const std::filesystem::path& program, const std::filesystem::path& target) {
    std::filesystem::copy_file(program, target);
    const std::filesystem::path module = program.parent_path() / "slidora-dialogs.so";
    std::error_code error;
    if (std::filesystem::exists(module, error))
        std::filesystem::copy_file(module, target.parent_path() / module.filename());
}

// The same for the program of this build.
inline void CopyBuiltProgram(const std::filesystem::path& target) {
    CopyProgram(std::string(SLIDORA_BINARY_DIR) + "/slidora", target);
}
