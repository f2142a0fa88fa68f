/*
 * Looks for a scene manifest relative to the running executable, then falls back to a relative
 * path.
 */
#include "Manifest.h"

#include <filesystem>
#include <system_error>

std::string DefaultManifest() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Drops the file name, bin and build: /a/build/bin/x gives /a/levels/scenes.json.
        const auto beside = exe.parent_path().parent_path().parent_path() / "levels" / "scenes.json";
        if (std::filesystem::exists(beside, error)) return beside.string();
    }
    return "levels/scenes.json";
}
