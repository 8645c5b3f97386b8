// Texture loading with stb_image.
#include "platform/gl/TextureCache.h"

#include <stb/stb_image.h>

#include "platform/core/Log.h"
#include "platform/gl/WorkCounters.h"

namespace bd::gl {

// Loads an image file into a mipmapped, repeating RGBA texture the first time its path is asked
// for, and answers later requests from the map. The cache owns the textures and deletes them here,
// so the GL context must still be current when it is destroyed.
TextureCache::~TextureCache() {
    for (auto& [path, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

GLuint TextureCache::get(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    GLuint tex = 0;
    std::string full = !path.empty() && path[0] == '/' ? path : assetDir_ + "/" + path;
    int w = 0, h = 0, channels = 0;
    // stb_image hands out the top row first, while GL puts the first row at v = 0.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(full.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        log_.warn("image '" + full + "' cannot be read; drawing without it");
    } else {
        ++workCounters().textureUploads;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        stbi_image_free(pixels);
    }
    // A failure is stored as 0, so the file is neither tried nor logged again.
    textures_[path] = tex;
    return tex;
}

}  // namespace bd::gl
