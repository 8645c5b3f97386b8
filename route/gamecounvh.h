// The driving scene's fuel panel: trip clock, one unit of fuel burnt per minute of game time, the
// refuel preview and purchase, the balance, and the game-over panel when the tank runs dry (an empty
// tank stays at 0).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Slider;
class Text;
}  // namespace bd

class gamecounvh : public bd::Component {
public:
    // The refuel panel; hidden by clsFuel.
    bd::SceneObject* fuelPanel = nullptr;
    // The fuel gauge: current fuel as a whole number, never below 0.
    bd::Text* fuelVal = nullptr;
    // In the refuel panel: current fuel as a whole number.
    bd::Text* reFillFuelAvalbl = nullptr;
    // In the refuel panel: price of the selected fill as a whole number.
    bd::Text* fuelPrice = nullptr;
    // In the refuel panel: amount of the selected fill as a whole number.
    bd::Text* fuelMagh = nullptr;
    // The trip clock, minutes and seconds without leading zeros ("7:5").
    bd::Text* timeFill = nullptr;
    // The balance as a whole number.
    bd::Text* moneyText = nullptr;
    // Working copy of the balance, taken at start and again at each purchase.
    float moneyCoun = 0.0f;
    // Current fuel (working copy).
    float fuelValSampl = 0.0f;
    // Room left in the tank (100 minus the fuel), as last computed.
    float fillValSampl = 0.0f;
    // Price of the selected fill, as last computed.
    float fillPrice = 0.0f;
    // How much of the room to fill.
    bd::Slider* silder = nullptr;
    // The slider's value, copied every frame.
    float siderVal = 0.0f;
    // Whole minutes of the trip so far.
    float minhVal = 0.0f;
    // Seconds into the current minute.
    float secnVal = 0.0f;
    // Free-fill request: 1 asks for the selected fill free of charge; cleared once honoured.
    static inline std::int32_t rewardFuel = 0;
    // The game-over panel.
    bd::SceneObject* gamePnl = nullptr;
    // Game-over title.
    bd::Text* nameTxt = nullptr;
    // Game-over second line, emptied.
    bd::Text* loadTxt = nullptr;
    // Game-over hint.
    bd::Text* messText = nullptr;

    // Tops up a low tank, shows fuel and balance, and clears the trip's checkpoint count.
    void start() override;
    // Clock and burn, fill preview, the free-fill request and the game-over check (the game-over
    // panel shows while the tank is dry and goes once it is refilled).
    void update() override;
    // Buys the previewed fill when the stored balance is greater than its price.
    void buyFuel();
    // Closes the refuel panel.
    void clsFuel();
    // The free fill: the previewed amount goes into the tank without touching the balance.
    void getFuels();

private:
    void showFuel(float fuel);

    // The game-over panel is up because the tank ran dry; a refill takes it down again.
    bool outOfFuel_ = false;
};
