// A small drivable-looking scene for render tests: grass, a road with markings, buildings, a bus
// box, the sun, a camera behind the bus and the driving controls on a canvas.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/bus/BusSprites.h"

namespace rendertest {

// Fills a scene the caller supplies with a fixed street, a bus and a screen overlay, so a render
// test has the same content to draw on each run. Two helpers do the repeated work: one places a
// box in the world, the other hangs a control under a parent element. The builder calls them with
// fixed positions and sizes, and only the number of houses varies. The scene holds the objects
// made, and the helpers hand back references for further set-up.
inline bd::SceneObject& staticBox(bd::Scene& scene, const char* name, bd::Vec3 size, bd::Vec3 at,
                                  const bd::MaterialPtr& material) {
    auto& o = scene.createObject(name);
    o.transform().setPosition(at);
    auto& r = o.addComponent<bd::MeshRenderer>(bd::meshes::box(size), material);
    // Marks scenery that is placed once and then left alone; the bus renderer below is made
    // without this flag.
    r.isStatic = true;
    return o;
}

inline bd::SceneObject& uiElement(bd::SceneObject& parent, const char* name, bd::Vec2 anchor, bd::Vec2 offset,
                                  bd::Vec2 size) {
    auto& o = parent.scene().createObject(name, &parent);
    // The offset counts from the anchor point, so a control at the right edge, anchor x 1, needs a
    // negative x to come inward.
    o.addComponent<bd::RectTransform>().place(anchor, offset, size);
    return o;
}

// Builds the scene; `buildings` boxes per side of the road.
inline void buildSmallTrack(bd::Scene& scene, int buildings = 30) {
    using namespace bd;
    auto& sun = scene.createObject("sun");
    sun.transform().setRotation(euler(50.0f, 30.0f, 0.0f));
    sun.addComponent<Light>().intensity = 1.7f;

    // One material per kind is made here and shared by the boxes of that kind.
    auto grass = makeMaterial("grass", {0.36f, 0.56f, 0.24f, 1.0f});
    grass->pattern = "grass";
    auto asphalt = makeMaterial("asphalt", {0.22f, 0.22f, 0.24f, 1.0f});
    asphalt->pattern = "asphalt";
    auto paint = makeMaterial("marking", {0.92f, 0.92f, 0.88f, 1.0f});
    auto walls = makeMaterial("walls", {0.85f, 0.78f, 0.62f, 1.0f});
    auto roofs = makeMaterial("roofs", {0.62f, 0.24f, 0.18f, 1.0f});

    auto& ground = scene.createObject("ground");
    ground.addComponent<MeshRenderer>(meshes::plane({3000.0f, 3000.0f}, 4.0f), grass).isStatic = true;
    staticBox(scene, "road", {9.0f, 0.06f, 1600.0f}, {0.0f, 0.03f, 600.0f}, asphalt);
    // Dashes 3 m long start every 12 m, leaving 9 m gaps, with centres from z -20 to 928. Their
    // tops lie at 0.07, just above the road's 0.06, so the asphalt doesn't cover them.
    for (int i = 0; i < 80; ++i)
        staticBox(scene, "marking", {0.18f, 0.07f, 3.0f}, {0.0f, 0.035f, -20.0f + float(i) * 12.0f}, paint);
    for (int i = 0; i < buildings; ++i) {
        // Heights cycle through 5, 9, 13, 7 and 11 m, so neighbours differ yet each run gives the
        // same street. With 30 per side the last pair stands at z 653; zero leaves the road bare.
        float z = 15.0f + float(i) * 22.0f, h = 5.0f + float((i * 7) % 5) * 2.0f;
        for (float side : {-1.0f, 1.0f}) {
            staticBox(scene, "house", {10.0f, h, 12.0f}, {side * 16.0f, h * 0.5f, z}, walls);
            // Half the 0.8 m thickness is added to h, so the slab rests on the wall tops,
            // overhanging by half a metre all round.
            staticBox(scene, "roof", {11.0f, 0.8f, 13.0f}, {side * 16.0f, h + 0.4f, z}, roofs);
        }
    }

    auto& bus = scene.createObject("bus");
    bus.transform().setPosition({0.0f, 1.7f, 6.0f});
    bus.addComponent<MeshRenderer>(meshes::box({2.5f, 3.0f, 11.0f}), makeMaterial("bus", {0.85f, 0.12f, 0.1f, 1.0f}));
    auto& board = scene.createObject("routeBoard", &bus);
    // The bus is 11 m long, so its rear face is at local z -5.5; the extra 0.05 keeps the
    // lettering clear of the bodywork.
    board.transform().setLocalPosition({0.0f, 1.0f, -5.55f});
    auto& text = board.addComponent<TextMesh>();
    text.text = "COLOMBO - GALLE";
    text.characterSize = 0.3f;

    auto& cam = scene.createObject("camera");
    // Stands 12.5 m behind the bus's rear face, which is at z 0.5, and looks slightly down along
    // the road.
    cam.transform().setPosition({0.0f, 4.5f, -12.0f});
    cam.transform().lookAt({0.0f, 2.0f, 12.0f});
    cam.addComponent<Camera>();

    auto& hud = scene.createObject("hud");
    hud.addComponent<Canvas>();
    scenes::addBusSprites(scene);
    auto& wheel = uiElement(hud, "steerwheel", {0.0f, 0.0f}, {160.0f, 160.0f}, {240.0f, 240.0f});
    auto& wheelImage = wheel.addComponent<Image>();
    wheelImage.sprite = "wheel";
    wheelImage.color = {0.12f, 0.12f, 0.14f, 0.92f};
    auto& accel = uiElement(hud, "accelerator", {1.0f, 0.0f}, {-90.0f, 120.0f}, {96.0f, 180.0f});
    accel.addComponent<Image>().sprite = "pedal";
    accel.getComponent<Image>()->color = {0.25f, 0.25f, 0.27f, 0.95f};
    accel.addComponent<Button>();
    auto& brake = uiElement(hud, "brake", {1.0f, 0.0f}, {-215.0f, 100.0f}, {120.0f, 140.0f});
    brake.addComponent<Image>().sprite = "pedal";
    brake.getComponent<Image>()->color = {0.25f, 0.25f, 0.27f, 0.95f};
    brake.addComponent<Button>();
    auto& reset = uiElement(hud, "resetButton", {0.0f, 1.0f}, {110.0f, -60.0f}, {170.0f, 64.0f});
    auto& resetImage = reset.addComponent<Image>();
    resetImage.sprite = "rounded";
    resetImage.color = {0.85f, 0.22f, 0.15f, 1.0f};
    reset.addComponent<Button>();
    // A child of the button with its size and no offset from its middle, so the word sits over it.
    auto& resetLabel = uiElement(reset, "label", {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 64.0f});
    auto& label = resetLabel.addComponent<Text>();
    label.text = "RESET";
    label.bold = true;
    label.fontSize = 26.0f;
    auto& speed = uiElement(hud, "speedText", {0.5f, 1.0f}, {0.0f, -50.0f}, {320.0f, 70.0f});
    auto& speedText = speed.addComponent<Text>();
    // Fixed sample text; nothing here updates it.
    speedText.text = "48 km/h";
    speedText.fontSize = 44.0f;
    speedText.bold = true;
}

}  // namespace rendertest
