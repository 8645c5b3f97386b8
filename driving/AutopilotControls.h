// What the autopilot presses and reads on the bus besides the pedals and the steering wheel: the
// door, the indicators, the head lamps, the refuel panel and the steering panel. The driving scene
// implements it by pressing the same on-screen controls a finger presses.
#pragma once

class AutopilotControls {
public:
    virtual ~AutopilotControls() = default;

    // The passenger door is open.
    virtual bool doorOpen() const = 0;
    // Presses the door control so the door opens (or closes); nothing when it already is.
    virtual void setDoor(bool open) = 0;
    // Sets the indicators: -1 left, 1 right, 0 off.
    virtual void indicate(int side) = 0;
    // The head lamps are on.
    virtual bool headLampsOn() const = 0;
    // Presses the lamp control so the head lamps go on (or off).
    virtual void setHeadLamps(bool on) = 0;
    // The trip is driven by night.
    virtual bool night() const = 0;
    // Bus stop `stop` (the number the scene gave it) has been served.
    virtual bool stopServed(int stop) const = 0;
    // Fuel in the tank, units (one burns per minute).
    virtual float fuel() const = 0;
    // The refuel panel is open.
    virtual bool refuelPanelShown() const = 0;
    // Presses the panel's buy control; true when the tank was filled.
    virtual bool buyFuel() = 0;
    // Presses the panel's close control.
    virtual void closeRefuelPanel() = 0;
    // Shows the steering-wheel panel when the side buttons are up.
    virtual void showWheel() = 0;
};
