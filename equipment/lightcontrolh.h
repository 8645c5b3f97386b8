// The player bus's lamps, indicators and passenger door: blinking indicators, rear slow lamps while
// the hand brake is held, head lamps and their flash, fog lamps, the door and its published state,
// the garage lamp accessories shown at start, and the reset panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "progress/lightcontrolhValues.h"

namespace bd {
class MeshRenderer;
class SceneObject;
}  // namespace bd

// lightcontrolh::isSlowing is the class-wide value of lightcontrolhValues.
class lightcontrolh : public bd::Component, public lightcontrolhValues {
public:
    // Entries of the lamp looks in `material`.
    enum Look : std::size_t {
        kSlowUnlit = 0,  // rear slow lamps
        kSlowLit = 1,
        kMainUnlit = 2,  // front main lamp
        kMainLit = 3,
        kHeadUnlit = 4,  // head lamps
        kHeadLit = 5,
        kCombinedUnlit = 6,   // rear combined lamps
        kCombinedSlow = 7,    // ... lit as slow lamps
        kCombinedSignal = 8,  // ... lit as indicators
        kSignalUnlit = 9,     // every other indicator lamp
        kSignalLit = 10,
        kLookCount = 11
    };
    // Lamp looks by entry, at least kLookCount of them (see Look).
    std::vector<bd::MaterialPtr> material;

    // Lamp accessories shown at start when their store key holds 1.
    bd::SceneObject* fogLight = nullptr;          // "fl"
    bd::SceneObject* frontLightSilver = nullptr;  // "fls"
    bd::SceneObject* frontSideLight = nullptr;    // "fsl"
    bd::SceneObject* frontSlowLight = nullptr;    // "fssl"
    bd::SceneObject* frontReadLight = nullptr;    // "fl", the same key as fogLight
    bd::SceneObject* backRedLightm01 = nullptr;   // "br1"
    bd::SceneObject* backRedLightm02 = nullptr;   // "br2"
    bd::SceneObject* backSlowLight = nullptr;     // "bsl"
    bd::SceneObject* backRedBlube = nullptr;      // "brb"
    bd::SceneObject* sideColorLight = nullptr;    // "sc"
    bd::SceneObject* sideBarLight = nullptr;      // "sl"
    bd::SceneObject* sideBlubeObj = nullptr;      // "bnl"
    bd::SceneObject* sideBlubeObjVal = nullptr;   // "bnl", companion of sideBlubeObj

    // Lamp renderers whose shared material changes between lit and unlit.
    bd::MeshRenderer* frontSignalLeftRenderer = nullptr;
    bd::MeshRenderer* frontSignalRightRenderer = nullptr;
    bd::MeshRenderer* frontMainRenderer = nullptr;
    bd::MeshRenderer* frontHeadRenderer1 = nullptr;
    bd::MeshRenderer* frontHeadRenderer2 = nullptr;
    // Nothing changes these three.
    bd::MeshRenderer* fogLightRenderer = nullptr;
    bd::MeshRenderer* frontRadiator1Renderer = nullptr;
    bd::MeshRenderer* frontRadiator2Renderer = nullptr;
    bd::MeshRenderer* sideLeftRenderer = nullptr;
    bd::MeshRenderer* sideRightRenderer = nullptr;
    // Rear combined lamps, shared by the slow lamps and the indicators.
    bd::MeshRenderer* backSlowLeftRenderer = nullptr;
    bd::MeshRenderer* backSlowRightRenderer = nullptr;
    // Rear slow lamp pairs.
    bd::MeshRenderer* backSlowLeft1Renderer = nullptr;
    bd::MeshRenderer* backSlowRight1Renderer = nullptr;
    bd::MeshRenderer* backSlowLeft2Renderer = nullptr;
    bd::MeshRenderer* backSlowRight2Renderer = nullptr;
    // Second rear indicators.
    bd::MeshRenderer* backSlowLeftSignal2Renderer = nullptr;
    bd::MeshRenderer* backSlowRightSignal2Renderer = nullptr;
    // Additional indicators.
    bd::MeshRenderer* backSlowLeftRendererMore = nullptr;
    bd::MeshRenderer* backSlowRightRendererMore = nullptr;
    // Rear slow lamp strip.
    bd::MeshRenderer* backSlowRenderer = nullptr;

    // Shown while the front main lamp is lit.
    bd::SceneObject* frontLightCup1 = nullptr;
    bd::SceneObject* frontLightCup2 = nullptr;
    // Fog lamps.
    bd::SceneObject* frontLightFog1 = nullptr;
    bd::SceneObject* frontLightFog2 = nullptr;
    // Rear fog lamp ("blf"); shown at every start.
    bd::SceneObject* backLightFog = nullptr;
    // Lights shown while the side indicator lamps are lit.
    bd::SceneObject* sideLightLeft = nullptr;
    bd::SceneObject* sideLightRight = nullptr;

    // Indicator on-controls: entry 0 right, entry 1 left.
    std::vector<bd::SceneObject*> signalActive;
    // Indicator off-controls: entry 0 right, entry 1 left.
    std::vector<bd::SceneObject*> signalCls;
    // Head-lamp lights.
    bd::SceneObject* frontLightLamp1 = nullptr;
    bd::SceneObject* frontLightLamp2 = nullptr;
    // Head-lamp controls: shown while the lamps are on (Blu) or off (Clk).
    bd::SceneObject* frontLightBlu = nullptr;
    bd::SceneObject* frontLightClk = nullptr;
    // Fog controls: shown while the fog lamps are off (Active) or on (Blu).
    bd::SceneObject* fogButtonActive = nullptr;
    bd::SceneObject* fogButtonBlu = nullptr;
    // Door: shown while open (doorBus) or closed (doorBusOpn).
    bd::SceneObject* doorBus = nullptr;
    bd::SceneObject* doorBusOpn = nullptr;
    // Door controls: shown while the door is closed (Low) or open (Clk).
    bd::SceneObject* doorButtonLow = nullptr;
    bd::SceneObject* doorButtonClk = nullptr;
    // Lamp accessories whose keys nothing in the game writes.
    bd::SceneObject* frontHeatLight1 = nullptr;  // "fhl1"
    bd::SceneObject* frontHeatLight2 = nullptr;  // "fhl2"
    bd::SceneObject* backName1 = nullptr;        // "bnm1"
    bd::SceneObject* backName2 = nullptr;        // "bnm2"
    bd::SceneObject* roundInner1 = nullptr;      // "rno1"
    bd::SceneObject* roundInner2 = nullptr;      // "rino2"
    // The reset panel.
    bd::SceneObject* resetPan = nullptr;

    // Scene start: accessories from the store, indicators off, rear fog lamp on, door closed.
    void start() override;
    // Per frame: indicator blinking, then the slow lamps by the hand brake.
    void update() override;

    // Left indicator on.
    void leftClk();
    // Right indicator on.
    void rightClk();
    // Indicator off; the left side unlit.
    void leftSignalCls();
    // Indicator off; the right side unlit.
    void rightSignalCls();
    // Rear slow lamps lit.
    void slowClk();
    // Head lamps on.
    void frontLight();
    // Head lamps off.
    void frontLightVs();
    // Head lamps flashed for 0.17 s, unless they are on.
    void frontLightWht();
    // Fog lamps on.
    void forLight();
    // Fog lamps off.
    void fogLIghtCls();
    // Door opened.
    void doorOpen();
    // Door closed.
    void doorClk();
    // Reset panel shown.
    void carTravl();
    // Reset panel hidden.
    void carClos();
    // Every lamp accessory hidden (roundInner1 and roundInner2 excepted).
    void allSetFalse();
    // Gives `render` the lit slow-lamp look; nothing assigns `render`, so nothing changes.
    void slow();
    // Does nothing.
    void setItems();

private:
    // Lamp operations: 1 lights, any other value unlights; each changes nothing unless all the
    // references it needs are present.
    void frontSignalLeft(std::int32_t visible);
    void frontSignalRight(std::int32_t visible);
    void backSignalLeft(std::int32_t visible);
    void backSignalRight(std::int32_t visible);
    void sideLeft(std::int32_t visible);
    void sideRight(std::int32_t visible);
    void backLeft(std::int32_t visible);
    void backRight(std::int32_t visible);
    void sideLeftMore(std::int32_t visible);
    void sideRightMore(std::int32_t visible);
    void backSlow(std::int32_t visible);
    void backSlow1(std::int32_t visible);
    void backSlow2(std::int32_t visible);
    void backSlowLed(std::int32_t visible);
    void frontMain(std::int32_t visible);
    void frontHead(std::int32_t visible);
    void frontLightFog(std::int32_t visible);
    void backLight(std::int32_t visible);
    // The five lamps of one side, in order.
    void leftSet(std::int32_t visible);
    void rightSet(std::int32_t visible);
    // Rear slow lamps unlit.
    void slowCls();
    // Gives a renderer a look from `material`; a missing entry leaves it as it is.
    void paint(bd::MeshRenderer* renderer, std::size_t look);

    // Blink phase timers: lit phase over, unlit phase over.
    bd::Routine signalTimeCls();
    bd::Routine signalTime();
    // End of a head-lamp flash.
    bd::Routine frontWht();

    std::int32_t color = 0;
    bd::MeshRenderer* render = nullptr;
    // 0 off, 1 left side blinking, 2 right side blinking.
    std::int32_t signalLightActive = 0;
    // 0 light the side at the next frame, 1 unlight it at the next frame, 2 waiting.
    std::int32_t signalLightShow = 0;
    std::int32_t isFrontLight = 0;
};
