// Image files loaded into textures by path (under the asset folder), once each.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace bd {
class Log;
}

namespace bd::gl {

class TextureCache {
public:
    TextureCache(std::string assetDir, Log& log) : assetDir_(std::move(assetDir)), log_(log) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The texture of an image file; 0 (with one log line) when it cannot be read.
    GLuint get(const std::string& path);

private:
    std::string assetDir_;
    Log& log_;
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace bd::gl
