// Loading the bus model and dressing a bus object with it.
#include "scenes/bus/BusShell.h"

#include <cassert>
#include <tuple>

#include "platform/core/Scene.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/bus/BusShellModel.h"
#include "scenes/island/PropLibrary.h"

namespace scenes {

namespace {

// Loads the bus model once, fills its gaps from the built-in one, and hangs its meshes on a bus
// object. The model and its list of problems live in one function-local static, so whichever
// accessor is called first triggers the load and later calls read the same result. Parts are found
// by material name, which is the key that joins the file, the built-in model and the renderers.
// Buses share the meshes, while each bus gets its own materials.
struct Loaded {
    bd::Model model;
    std::vector<std::string> problems;
};

const Loaded& shared() {
    // The language runs a local static's initialiser once, even when several threads arrive
    // together; the others wait for it. A file changed later is not read again.
    static const Loaded loaded = [] {
        Loaded l;
        l.model = loadBusShellModel(PropLibrary::defaultFolder(), l.problems);
        return l;
    }();
    return loaded;
}

const bd::ModelPart* findPart(const bd::Model& model, const std::string& name) {
    // A part without a mesh counts as missing, so the search goes on to a later one of the same
    // name. The pointer leads into the model's part list and goes stale if that list grows.
    for (const bd::ModelPart& p : model.parts)
        if (p.material == name && p.mesh) return &p;
    return nullptr;
}

// A part of the model under `parent`; a part the model draws double-sided gives its look both faces.
bd::SceneObject& shown(bd::Scene& scene, bd::SceneObject& parent, const char* name, const bd::MaterialPtr& look) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::MeshRenderer>(busShellPart(name), look);
    // This changes the material itself, so a look passed in should not be shared with a part that
    // needs the other setting.
    if (const bd::ModelPart* p = findPart(busShellModel(), name)) look->doubleSided = p->doubleSided;
    return o;
}

}  // namespace

bd::Model loadBusShellModel(const std::string& folder, std::vector<std::string>& problems) {
    // Made even when the file loads well, because its parts are the list of names the file is
    // checked against.
    bd::Model made = makeBusShellModel();
    const std::string path = folder + "/" + kBusShellName + ".gltf";
    std::string error;
    auto loaded = bd::loadGltfModel(path, error);
    if (!loaded) {
        problems.push_back("bus model " + error + "; the built-in bus stands in");
        return made;
    }
    loaded->name = kBusShellName;
    for (const bd::ModelPart& part : made.parts)
        if (!findPart(*loaded, part.material)) {
            problems.push_back("bus model " + path + " has no part \"" + part.material +
                               "\"; the built-in one stands in");
            // A file lacking just one part keeps all its others and gains this one, with one
            // problem line. Parts the game does not know stay in the model unused.
            loaded->parts.push_back(part);
        }
    // The dereferenced result is not a local variable, so without the explicit move the whole
    // model would be copied.
    return std::move(*loaded);
}

const bd::Model& busShellModel() { return shared().model; }

const std::vector<std::string>& busShellProblems() { return shared().problems; }

bd::MeshPtr busShellPart(const std::string& name) {
    // Any name from the built-in model is found here, since loading filled the gaps. The mesh is
    // shared, so editing it would change every bus.
    const bd::ModelPart* p = findPart(busShellModel(), name);
    assert(p && "a bus part the game does not make");
    return p->mesh;
}

BusShell buildBusShell(bd::Scene& scene, bd::SceneObject& bus) {
    BusShell out;
    auto& shell = scene.createObject("busShell", &bus);
    out.shell = &shell;
    // Colours come with the vertices; the glass lets the saloon show through, and the driver see out.
    const auto plain = [](const char* name) { return bd::makeMaterial(name, {1, 1, 1, 1}); };
    shown(scene, shell, kBusBodyPart, plain(kBusBodyPart));
    shown(scene, shell, kBusTrimPart, plain(kBusTrimPart));
    shown(scene, shell, kBusInteriorPart, plain(kBusInteriorPart)).getComponent<bd::MeshRenderer>()->castShadows =
        false;
    auto& glass = shown(scene, shell, kBusGlassPart, bd::makeMaterial(kBusGlassPart, {1, 1, 1, 0.55f}));
    glass.getComponent<bd::MeshRenderer>()->castShadows = false;

    // The column holds the place and tilt, leaving the wheel's own rotation free: turning the
    // wheel about its local Z then follows the tilted axis.
    auto& mount = scene.createObject("steeringColumn", &shell);
    mount.transform().setLocalPosition(kSteeringHub);
    mount.transform().setLocalRotation(bd::euler(kSteeringTilt, 0, 0));
    out.steeringWheel = &shown(scene, mount, kSteeringWheelPart, plain(kSteeringWheelPart));
    const auto needleLook = plain(kGaugeNeedlePart);
    // Each tuple carries the address of the field to fill. The pivots are the same constants the
    // interior uses to draw the dials, so needle and dial stay centred together.
    for (auto [slot, at, name] : {std::tuple{&out.speedNeedle, kSpeedDial, "speedNeedle"},
                                  std::tuple{&out.fuelNeedle, kFuelDial, "fuelNeedle"}}) {
        auto& o = scene.createObject(name, &shell);
        o.transform().setLocalPosition(at);
        o.addComponent<bd::MeshRenderer>(busShellPart(kGaugeNeedlePart), needleLook).castShadows = false;
        *slot = &o;
    }
    return out;
}

}  // namespace scenes
