// Marks those for whom a trashcan opens its lid.
#pragma once

class ITrashcanThrowing {
public:
    virtual ~ITrashcanThrowing() = default;
};
