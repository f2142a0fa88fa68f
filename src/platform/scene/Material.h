// A renderer's material as the game sees it: named float properties that a
// shader reads (a toon shader's light tweaks, say). Only the values live here;
// how they shade is the client's business.
//
//   renderer.GetMaterial().SetFloat("_LightTweakX", 1.5f);
//
// A property never set reads 0. Properties are kept in the order first set;
// setting one that exists costs no allocation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material {
public:
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool HasProperty(std::string_view name) const;

private:
    struct Property {
        std::string name;
        float value = 0.f;
    };
    std::vector<Property> properties_;
};

}  // namespace engine
