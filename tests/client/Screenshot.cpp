/*
 * Writes a bottom-up RGBA frame as an upright PNG and refuses a buffer too short for its size.
 */
#include "client/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace testsupport {

bool SavePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    // Flips on writing, since PNG stores the top row first; stb keeps this setting globally.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace testsupport
