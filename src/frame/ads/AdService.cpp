/*
 * Holds the one installed advertisement service and a test service that grants after a countdown.
 * Play marks the shared card as playing and starts a coroutine on the asking component, which runs
 * the time down and then calls the grant.
 */
#include "frame/ads/AdService.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/routines/Routine.h"

struct TestAdService::Card {
    bool playing = false;
    float left = 0.f;
};

namespace {

// Clears the card however the countdown ends: played out, or cut short with its owner.
struct CardShown {
    // Shared ownership keeps the card valid for a running countdown even if Install replaces the
    // service meanwhile.
    std::shared_ptr<TestAdService::Card> card;
    ~CardShown() {
        card->playing = false;
        card->left = 0.f;
    }
};

}  // namespace

TestAdService::TestAdService() : _card(std::make_shared<Card>()) {}
TestAdService::~TestAdService() = default;

bool TestAdService::Playing() const { return _card->playing; }
float TestAdService::SecondsLeft() const { return _card->playing ? _card->left : 0.f; }

namespace {

engine::Routine Countdown(engine::Component* owner, std::shared_ptr<TestAdService::Card> card,
                          std::function<void()> granted) {
    CardShown shown{card};
    while (card->left > 0.f) {
        co_await engine::WaitForFrame{};
        // Unscaled time keeps the count going while game time is slowed or stopped; with frames of
        // 0.5 s, the 3 s run out after six.
        card->left -= owner->engine().UnscaledDeltaTime();
    }
    // The card goes before the grant, which may ask for the next one.
    card->playing = false;
    if (granted) granted();
}

}  // namespace

bool TestAdService::Play(engine::Component& owner, std::function<void()> granted) {
    if (_card->playing || !owner.IsActiveAndEnabled()) return false;
    _card->playing = true;
    _card->left = kSeconds;
    (void)owner.StartCoroutine(Countdown(&owner, _card, std::move(granted)));
    return true;
}

namespace Ads {

namespace {
std::unique_ptr<IAdService>& Installed() {
    static std::unique_ptr<IAdService> service = std::make_unique<NoAdService>();
    return service;
}
}  // namespace

IAdService& Service() { return *Installed(); }

void Install(std::unique_ptr<IAdService> service) {
    // The previous service is destroyed here, so fetch Service() afresh instead of keeping its
    // reference.
    Installed() = service ? std::move(service) : std::make_unique<NoAdService>();
}

}  // namespace Ads
