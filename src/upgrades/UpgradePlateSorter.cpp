/*
 * Keeps the list of upgradable objects, puts their plates in menu order and decides which upgrades
 * the player can pay for. Sort changes the list and the plates' sibling order together, then ends
 * in ResolveUpgradeTarget, as Add does and as each money change does. That pass clears
 * _isAvailable, lets Check raise it for any affordable table, and only then settles the menu badge
 * and the player's attention animation.
 */
#include "upgrades/UpgradePlateSorter.h"

#include <algorithm>

#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "presentation/BaseProceduralAnimation.h"
#include "upgrades/UpgradableObjectInfo.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlate.h"

UpgradePlateSorter::~UpgradePlateSorter() = default;

void UpgradePlateSorter::Fields(engine::FieldVisitor& v) {
    v.Field("_notification", _notification);
}

void UpgradePlateSorter::Inject(engine::Container& container) { Constructor(container.TryResolve<Player>()); }

// A null player is accepted: nothing is subscribed and the balance counts as 0.
void UpgradePlateSorter::Constructor(Player* player) {
    _playerGatherer = player ? player->Gatherer() : nullptr;
    if (_playerGatherer) _playerGatherer->MoneyChangedEvent.Subscribe(this, &UpgradePlateSorter::ResolveUpgradeTarget);
}

void UpgradePlateSorter::OnDestroy() {
    if (_playerGatherer && !_playerGatherer->IsDestroyed())
        _playerGatherer->MoneyChangedEvent.Unsubscribe(this, &UpgradePlateSorter::ResolveUpgradeTarget);
}

// Appends without looking for the info in the list, so the caller must not add one twice; Sort
// does look.
void UpgradePlateSorter::Add(UpgradableObjectInfo* info) {
    if (!info) return;
    _upgadables.push_back(info);
    if (UpgradePlate* plate = info->GetUpgradePlate()) plate->SetLockState(false);
    ResolveUpgradeTarget();
}

void UpgradePlateSorter::Remove(UpgradableObjectInfo* info) {
    _upgadables.erase(std::remove(_upgadables.begin(), _upgadables.end(), info), _upgadables.end());
}

namespace {

bool PlateLocked(const UpgradableObjectInfo* info) {
    return info->GetUpgradePlate() && info->GetUpgradePlate()->LockState();
}

// Level 1 is free, so the first price really paid is Costs()[1]; a table with fewer than two costs
// yields 0.
std::int32_t FirstCapacityPrice(const UpgradableObjectInfo* info) { return info->CapacityUpgradeInfo().PriceAt(1); }

void PlaceLast(UpgradableObjectInfo* info) {
    if (UpgradePlate* plate = info->GetUpgradePlate()) plate->transform().SetAsLastSibling();
}

}  // namespace

void UpgradePlateSorter::Sort(UpgradableObjectInfo* info) {
    if (!info) return;
    if (UpgradePlate* plate = info->GetUpgradePlate()) plate->SetLockState(false);
    if (std::find(_upgadables.begin(), _upgadables.end(), info) == _upgadables.end()) {
        _upgadables.push_back(info);
        PlaceLast(info);
    }
    // Locked plates go before unlocked ones, and unlocked ones by first capacity price: prices 80,
    // 30, 50 become 30, 50, 80.
    std::stable_sort(_upgadables.begin(), _upgadables.end(), [](const UpgradableObjectInfo* a, const UpgradableObjectInfo* b) {
        const bool lockedA = PlateLocked(a), lockedB = PlateLocked(b);
        if (lockedA != lockedB) return lockedA;
        // Two locked plates count as equal, so the stable sort leaves them in their listed order.
        if (lockedA) return false;
        return FirstCapacityPrice(a) < FirstCapacityPrice(b);
    });
    // n bounds the part not yet examined; finished objects moved behind it are not visited again,
    // which ends the loop.
    std::size_t n = _upgadables.size();
    for (std::size_t i = 0; i < n;) {
        UpgradableObjectInfo* at = _upgadables[i];
        if (at->IsFullComplete()) {
            PlaceLast(at);
            _upgadables.erase(_upgadables.begin() + static_cast<std::ptrdiff_t>(i));
            _upgadables.push_back(at);
            --n;
            // The erase has shifted the next object into slot i, so i must not advance: with A
            // finished, A B C becomes B C A, and B is looked at next.
            continue;
        }
        if (UpgradePlate* plate = at->GetUpgradePlate()) plate->transform().SetSiblingIndex(i);
        ++i;
    }
    ResolveUpgradeTarget();
}

template <class T>
void UpgradePlateSorter::Check(const UpgradeInfo<T>& table, std::int32_t balance) {
    UpgradePanel* panel = table.GetUpgradePanel();
    const std::int32_t level = table.CurrentLevel();
    // Level 0 means not set up yet, and a level past the costs has no next price. With costs 0,
    // 50, 120 at level 1 the price is 50, so a balance of 50 is enough.
    if (level > 0 && level < static_cast<std::int32_t>(table.Costs().size())) {
        const std::int32_t price = table.PriceAt(level);
        if (price != 0) {
            engine::Button* button = panel ? panel->ButtonMoney() : nullptr;
            if (balance >= price) {
                if (button) button->SetInteractable(true);
                if (_notification) _notification->SetActive(true);
                if (panel && panel->Notification()) panel->Notification()->SetActive(true);
                _isAvailable = true;
                // Leaves before the line that would put this panel's badge out again.
                return;
            }
            if (button) button->SetInteractable(false);
        }
    }
    // Only the panel's own badge goes out here; the menu's badge may have been lit by another
    // table.
    if (panel && panel->Notification()) panel->Notification()->SetActive(false);
}

void UpgradePlateSorter::ResolveUpgradeTarget() {
    _isAvailable = false;
    const std::int32_t balance = _playerGatherer ? _playerGatherer->Money() : 0;
    for (const UpgradableObjectInfo* info : _upgadables) {
        Check(info->CapacityUpgradeInfo(), balance);
        Check(info->SpeedUpgradeInfo(), balance);
    }
    BaseProceduralAnimation* attention = _playerGatherer ? _playerGatherer->UiNotificationAnimation() : nullptr;
    if (_isAvailable) {
        if (attention) attention->Play();
    } else {
        if (attention) attention->Stop();
        if (_notification) _notification->SetActive(false);
    }
}
