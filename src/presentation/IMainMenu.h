// What a panel opening over the HUD needs of the main menu: closing it.
#pragma once

class IMainMenu {
public:
    virtual ~IMainMenu() = default;
    virtual void Close() = 0;
};
