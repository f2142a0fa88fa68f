// One order line as a view shows it: the wanted kind's sprite, a text such as
// 2/3, the cloud behind them and, on the panels that have one, a slider filled
// as far as the line is delivered. Its owner (a customer's, the car's or a
// table's view) fills it and shows or hides its object; the client draws every
// panel that is shown.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class Order;

class OrderPanel final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Text* Text() const { return _text; }
    engine::Image* Image() const { return _image; }
    engine::GameObject* Cloud() const { return _cloud; }
    engine::Image* Slider() const { return _slider; }

    void SetText(const std::string& text);
    // The line's sprite and its "delivered/wanted" text.
    void Show(const Order& order);
    void Turn(bool shown);

private:
    engine::Text* _text = nullptr;
    engine::Image* _image = nullptr;
    engine::GameObject* _cloud = nullptr;
    engine::Image* _slider = nullptr;
};
