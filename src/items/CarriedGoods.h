// One carried class per kind of goods, so that pools, factories, fabrics and
// shelves can be typed per kind. Each starts with its own kind; the scene may
// still set `_type`.
#pragma once

#include "items/BaseCarriedObject.h"

// The carried class's kind, known at compile time.
template <class T>
struct CarriedKind;


// The pattern the goods classes below repeat: the C++ type tells the goods apart at compile time,
// while a stack, which holds base pointers, asks each object for its ConsumableType().
class CarriedWheat final : public BaseCarriedObject {
public:
    // The leading :: is needed because the base class has a member named ConsumableType, which
    // would hide the enum inside the class. Being static, Kind can be read without an object.
    static constexpr ::ConsumableType Kind = ::ConsumableType::Wheat;
    static constexpr const char* ClassName = "CarriedWheat";
    // Hands the kind to the base, so an item made in code has kind 2 before any scene field is
    // read.
    CarriedWheat() : BaseCarriedObject(Kind) {}
};

// Kind 3. Taking the corn out of a wheat, corn, wheat pile removes place 1 and moves the upper
// wheat down to it.
class CarriedCorn final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Corn;
    static constexpr const char* ClassName = "CarriedCorn";
    CarriedCorn() : BaseCarriedObject(Kind) {}
};

// Kind 4. GetItemOfType searches from the top, so of several eggs the highest is taken first.
class CarriedEgg final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Egg;
    static constexpr const char* ClassName = "CarriedEgg";
    CarriedEgg() : BaseCarriedObject(Kind) {}
};

// Kind 5, distinct from MilkShake (18): a stack asked for one does not count the other.
class CarriedMilk final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Milk;
    static constexpr const char* ClassName = "CarriedMilk";
    CarriedMilk() : BaseCarriedObject(Kind) {}
};

// Kind 6, one vowel away from Flower (22); swapping the two in Kind would still compile.
class CarriedFlour final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Flour;
    static constexpr const char* ClassName = "CarriedFlour";
    CarriedFlour() : BaseCarriedObject(Kind) {}
};

// Kind 7. GetCountOf includes bread still jumping into place, since a pushed item counts at once.
class CarriedBread final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Bread;
    static constexpr const char* ClassName = "CarriedBread";
    CarriedBread() : BaseCarriedObject(Kind) {}
};

// Kind 8. Its name in scene files is Strawberry, without the Carried prefix of ClassName.
class CarriedStrawberry final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Strawberry;
    static constexpr const char* ClassName = "CarriedStrawberry";
    CarriedStrawberry() : BaseCarriedObject(Kind) {}
};

// Kind 9. On a pile of two strawberries and one jam, GetCountOf gives 1 for this kind.
class CarriedJam final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Jam;
    static constexpr const char* ClassName = "CarriedJam";
    CarriedJam() : BaseCarriedObject(Kind) {}
};

// Kind 10. The spelling follows the catalogue entry, from which the scene name is made; respelling
// that entry would stop existing scene data from matching by name.
class CarriedYougurt final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Yougurt;
    static constexpr const char* ClassName = "CarriedYougurt";
    CarriedYougurt() : BaseCarriedObject(Kind) {}
};

// Kind 11, separate from TomatoPizza (25), because stacks compare whole kinds and know no
// families.
class CarriedTomato final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Tomato;
    static constexpr const char* ClassName = "CarriedTomato";
    CarriedTomato() : BaseCarriedObject(Kind) {}
};

// Kind 12. Name lookup compares the whole string, so "Coffee" does not match CoffeeBeans (14).
class CarriedCoffee final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Coffee;
    static constexpr const char* ClassName = "CarriedCoffee";
    CarriedCoffee() : BaseCarriedObject(Kind) {}
};

// Kind 13, a kind of its own and not a group: HasItemOfType(Pizza) is false for a pile holding
// just TomatoPizza, CheesePizza and MushroomPizza.
class CarriedPizza final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Pizza;
    static constexpr const char* ClassName = "CarriedPizza";
    CarriedPizza() : BaseCarriedObject(Kind) {}
};

// Kind 14. Asking a stack for it leaves Coffee (12) where it lies.
class CarriedCoffeeBeans final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::CoffeeBeans;
    static constexpr const char* ClassName = "CarriedCoffeeBeans";
    CarriedCoffeeBeans() : BaseCarriedObject(Kind) {}
};

// Kind 15. GetItemOfType(Cheese) returns null when the pile holds just a CheesePizza (26).
class CarriedCheese final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Cheese;
    static constexpr const char* ClassName = "CarriedCheese";
    CarriedCheese() : BaseCarriedObject(Kind) {}
};

// Kind 16. The class is final, so a further variety needs its own kind and class, not a subclass.
class CarriedKetchup final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Ketchup;
    static constexpr const char* ClassName = "CarriedKetchup";
    CarriedKetchup() : BaseCarriedObject(Kind) {}
};

// Kind 17. Name lookup is case-sensitive, so "Icecream" finds nothing.
class CarriedIceCream final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::IceCream;
    static constexpr const char* ClassName = "CarriedIceCream";
    CarriedIceCream() : BaseCarriedObject(Kind) {}
};

// Kind 18, written with a capital S in the catalogue name as well.
class CarriedMilkShake final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::MilkShake;
    static constexpr const char* ClassName = "CarriedMilkShake";
    CarriedMilkShake() : BaseCarriedObject(Kind) {}
};

// Kind 19. The constructor takes no argument, so generic code can create the class as a plain T().
class CarriedMuffin final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Muffin;
    static constexpr const char* ClassName = "CarriedMuffin";
    CarriedMuffin() : BaseCarriedObject(Kind) {}
};

// Kind 20. A block copied from here must change Kind and ClassName together, as nothing in this
// header checks one against the other.
class CarriedCakePiece final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::CakePiece;
    static constexpr const char* ClassName = "CarriedCakePiece";
    CarriedCakePiece() : BaseCarriedObject(Kind) {}
};

// Kind 21. Being constexpr, it can serve as a template argument or in a static_assert.
class CarriedHoneycomb final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Honeycomb;
    static constexpr const char* ClassName = "CarriedHoneycomb";
    CarriedHoneycomb() : BaseCarriedObject(Kind) {}
};

// Kind 22, not to be mixed up with Flour (6).
class CarriedFlower final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Flower;
    static constexpr const char* ClassName = "CarriedFlower";
    CarriedFlower() : BaseCarriedObject(Kind) {}
};

// Kind 23, a single catalogue entry with no space in its name.
class CarriedTeaCup final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::TeaCup;
    static constexpr const char* ClassName = "CarriedTeaCup";
    CarriedTeaCup() : BaseCarriedObject(Kind) {}
};

// Kind 24, counted apart from MushroomPizza (27).
class CarriedMushroom final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Mushroom;
    static constexpr const char* ClassName = "CarriedMushroom";
    CarriedMushroom() : BaseCarriedObject(Kind) {}
};

// Kind 25, the first of three pizza kinds numbered well after Pizza (13), because new kinds go
// last.
class CarriedTomatoPizza final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::TomatoPizza;
    static constexpr const char* ClassName = "CarriedTomatoPizza";
    CarriedTomatoPizza() : BaseCarriedObject(Kind) {}
};

// Kind 26, matched by neither a request for Cheese (15) nor one for Pizza (13).
class CarriedCheesePizza final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::CheesePizza;
    static constexpr const char* ClassName = "CarriedCheesePizza";
    CarriedCheesePizza() : BaseCarriedObject(Kind) {}
};

// Kind 27, the last one with goods. All (28) follows it and keeps its number, so the next new kind
// takes 29.
class CarriedMushroomPizza final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::MushroomPizza;
    static constexpr const char* ClassName = "CarriedMushroomPizza";
    CarriedMushroomPizza() : BaseCarriedObject(Kind) {}
};
