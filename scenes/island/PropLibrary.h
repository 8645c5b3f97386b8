// The prop models the island is dressed with, loaded once from the glTF files under data/models;
// a file that is missing or cannot be used gives way to the game's own model of that name, and
// the reason is kept for the log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/render/Model.h"

namespace scenes {

class PropLibrary {
public:
    // Loads every model of makePropModels() from `folder`/<name>.gltf.
    explicit PropLibrary(const std::string& folder);
    // The library from the game's data folder, loaded on first use (safe from several threads).
    static const PropLibrary& shared();
    // The models' folder beside the world file.
    static std::string defaultFolder();

    // The model of `name`; asserts it is one of makePropModels().
    const bd::Model& model(const std::string& name) const;
    // The model's single-sided parts as one mesh (for props placed as one renderer).
    bd::MeshPtr solidMesh(const std::string& name) const;
    // One line per file that could not be used, naming it and why.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::map<std::string, bd::Model> models_;
    std::vector<std::string> problems_;
};

}  // namespace scenes
