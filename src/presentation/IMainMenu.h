// What a panel opening over the HUD needs of the main menu: closing it, and
// opening it again when the panel goes.
#pragma once

class IMainMenu {
public:
    virtual ~IMainMenu() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};
