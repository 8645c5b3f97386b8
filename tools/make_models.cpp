// make_models: writes the game's own prop models and the bus model as glTF 2.0 files, one per model, into the folder
// given (the game's is data/models): `./build/make_models data/models`. A test checks that the
// shipped files are what this writes.
#include <fstream>
#include <iostream>

#include "platform/render/GltfWriter.h"
#include "scenes/bus/BusShellModel.h"
#include "scenes/island/PropModels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_models FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<bd::Model> models = scenes::makePropModels();
    models.push_back(scenes::makeBusShellModel());
    for (const bd::Model& model : models) {
        const std::string path = folder + "/" + model.name + ".gltf";
        std::ofstream out(path, std::ios::binary);
        out << bd::writeGltf(model, scenes::kPropModelGenerator);
        if (!out) {
            std::cerr << "make_models: cannot write " << path << "\n";
            return 1;
        }
        std::cout << path << ": " << model.triangleCount() << " triangles\n";
    }
    return 0;
}
