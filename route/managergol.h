// Advertising hooks of the game (all do nothing) and the flag the loaders and the bus reset raise,
// lowered again by this component's per-frame step.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "progress/managergolValues.h"

// managergol::showClk is the class-wide flag of managergolValues.
class managergol : public bd::Component, public managergolValues {
public:
    // Lowers showClk when it is raised.
    void update() override;

    // Advert hooks: they do nothing.
    void RequestBanner();
    // Does nothing.
    void RequestInterstitial();
    // Does nothing.
    void RequestLoad();
    // Does nothing.
    void showChn();
    // Does nothing.
    void showFuel();
    // Does nothing.
    void showTrv();
};
