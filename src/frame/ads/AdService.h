// The advertisement seam: the controls that pay more for watching an
// advertisement (the level map's doubled income, the first visit's doubled
// reward, a car's multiplied reward, a doubled bonus) ask the installed
// service whether one is on offer and play it through it.
//
//   Ads::Install(std::make_unique<TestAdService>());   // `barnloop --ads test`
//   if (Ads::Service().Offers()) ...                    // show the control
//   Ads::Service().Play(*this, [this] { Pay(2); });     // paid once it has played
//
// The game ships with no advertisement network, so the service installed by
// default offers nothing and every such control stays hidden (AdButton.h):
// nothing is doubled for free. The test service stands in for a network: a
// card that counts down kSeconds of real time and then grants; the window
// draws it over everything.
//
// A play runs on the component that asked: disabling or destroying it (the
// level left, the panel closed) cuts the advertisement short, and a cut-short
// advertisement grants nothing. One plays at a time; asking during one is
// refused.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class Component;
}

class IAdService {
public:
    virtual ~IAdService() = default;
    // Whether an advertisement can be played now.
    virtual bool Offers() const = 0;
    // Plays one on `owner`; `granted` runs once, after it has played to its
    // end. False when refused (nothing on offer, or one playing).
    virtual bool Play(engine::Component& owner, std::function<void()> granted) = 0;
};

// The default: no network, nothing on offer.
class NoAdService final : public IAdService {
public:
    bool Offers() const override { return false; }
    bool Play(engine::Component&, std::function<void()>) override { return false; }
};

// A card that counts down kSeconds of real time and grants.
class TestAdService final : public IAdService {
public:
    static constexpr float kSeconds = 3.f;

    TestAdService();
    ~TestAdService() override;
    bool Offers() const override { return true; }
    bool Play(engine::Component& owner, std::function<void()> granted) override;

    // The card: shown while one plays, with the seconds it has left.
    bool Playing() const;
    float SecondsLeft() const;

    struct Card;  // what a countdown and its card share

private:
    std::shared_ptr<Card> _card;
};

namespace Ads {
// The installed service (NoAdService until one is installed).
IAdService& Service();
// nullptr goes back to the default.
void Install(std::unique_ptr<IAdService> service);
}  // namespace Ads
