// Advert manager: the flag's per-frame lowering; the hooks are empty on this platform.
#include "route/managergol.h"

void managergol::update() {
    if (showClk == 1) showClk = 0;
}

void managergol::RequestBanner() {}
void managergol::RequestInterstitial() {}
void managergol::RequestLoad() {}
void managergol::showChn() {}
void managergol::showFuel() {}
void managergol::showTrv() {}
