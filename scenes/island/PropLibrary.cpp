// Prop model loading with the game's own models as the fallback.
#include "scenes/island/PropLibrary.h"

#include "platform/core/Assert.h"
#include "platform/render/GltfLoader.h"
#include "scenes/island/PropModels.h"
#include "world/WorldLoader.h"

namespace scenes {

// makePropModels() settles which names exist, and each gets either its file's model or the
// built-in one, so a bad file never leaves a gap. Lookups afterwards only read the map, which is
// what lets the shared library serve several threads.
PropLibrary::PropLibrary(const std::string& folder) {
    for (bd::Model& made : makePropModels()) {
        std::string error;
        const std::string name = made.name;
        if (auto loaded = bd::loadGltfModel(folder + "/" + name + ".gltf", error)) {
            // The map key and the model's name must agree, whatever the file calls it.
            loaded->name = name;
            models_.emplace(name, std::move(*loaded));
        } else {
            problems_.push_back("prop model " + error + "; the built-in " + name + " stands in");
            models_.emplace(name, std::move(made));
        }
    }
}

const PropLibrary& PropLibrary::shared() {
    // A local static is built once even when threads race here, and references from model() stay
    // good while it lives.
    static const PropLibrary library(defaultFolder());
    return library;
}

std::string PropLibrary::defaultFolder() {
    const std::string world = world::defaultWorldPath();
    const std::size_t slash = world.find_last_of('/');
    // "data/world.json" gives "data/models"; a path without a slash gives "./models".
    return (slash == std::string::npos ? std::string(".") : world.substr(0, slash)) + "/models";
}

const bd::Model& PropLibrary::model(const std::string& name) const {
    auto it = models_.find(name);
    BD_ASSERT(it != models_.end(), "a prop model the game does not make");
    return it->second;
}

bd::MeshPtr PropLibrary::solidMesh(const std::string& name) const {
    auto mesh = std::make_shared<bd::Mesh>();
    mesh->name = name;
    for (const bd::ModelPart& p : model(name).parts)
        if (p.mesh) mesh->append(*p.mesh);
    return mesh;
}

}  // namespace scenes
