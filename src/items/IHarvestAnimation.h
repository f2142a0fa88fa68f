// What a crop needs of the animation that shows its harvest: to play it. Every
// procedural animation of the presentation folder is one, so a scene names any
// of them in a crop's _animation field.
#pragma once

class IHarvestAnimation {
public:
    virtual ~IHarvestAnimation() = default;
    virtual void Play() = 0;
};
