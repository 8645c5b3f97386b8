// The bus's garage accessories: the lamp accessories and the fittings with their variants, built
// hidden on a bus object. The driving bus and the garage bus both use it, so what the player fits in
// the garage looks the same and sits in the same place on the bus they drive.
#pragma once

#include <vector>

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

struct BusFittings {
    // Lamp accessories: the ten the garage sells, then the ones the driving bus's lamp component
    // names that nobody sells.
    bd::SceneObject* fogLight = nullptr;
    bd::SceneObject* frontLightSilver = nullptr;
    bd::SceneObject* frontSlowLight = nullptr;
    bd::SceneObject* frontReadLight = nullptr;
    bd::SceneObject* backRedLightm01 = nullptr;
    bd::SceneObject* backRedLightm02 = nullptr;
    bd::SceneObject* backSlowLight = nullptr;
    bd::SceneObject* backRedBlube = nullptr;
    bd::SceneObject* sideColorLight = nullptr;
    bd::SceneObject* sideBarLight = nullptr;
    bd::SceneObject* sideBlubeObj = nullptr;
    bd::SceneObject* sideBlubeObjVal = nullptr;
    bd::SceneObject* frontHeatLight1 = nullptr;
    bd::SceneObject* frontHeatLight2 = nullptr;
    bd::SceneObject* backName1 = nullptr;
    bd::SceneObject* backName2 = nullptr;
    bd::SceneObject* roundInner1 = nullptr;
    bd::SceneObject* roundInner2 = nullptr;
    // Fittings, one object per variant (the fourth back wing is never shown).
    std::vector<bd::SceneObject*> ladderMat, backBuffe, sideBuffe, sideHandl, frontBuffe, frontRod, sideRod, backWings,
        innerHandle, innerRoun;
    bd::SceneObject* mirrorSideFront = nullptr;
};

// Builds every accessory object, hidden, under an "accessories" child of `bus`.
BusFittings buildBusFittings(bd::Scene& scene, bd::SceneObject& bus);

}  // namespace scenes
