/*
 * Writes an order line into whichever widgets the panel has, skipping a missing text or image.
 */
#include "presentation/OrderPanel.h"

#include "items/Order.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void OrderPanel::Fields(engine::FieldVisitor& v) {
    v.Field("_text", _text);
    v.Field("_image", _image);
    v.Field("_cloud", _cloud, engine::Required{});
    v.Field("_slider", _slider);
}

void OrderPanel::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

// The slider and the object's active state are left as they were, so the owner sets those itself.
void OrderPanel::Show(const Order& order) {
    if (_image) _image->SetSprite(order.Sprite());
    SetText(order.ToString());
}

void OrderPanel::Turn(bool shown) { gameObject().SetActive(shown); }
