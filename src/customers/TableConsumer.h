// Restaurant guests. A TableConsumer is seated by the dispatcher, eats what
// its table serves it (MoneyBost x price added to its bill per dish), stands
// up, and after _standUpTime joins the cash desk's queue to pay; the desk's
// checkout calls CompleteQuest() a second time, which pays and lets it go.
// An IndependanteTableConsumer pays for every dish as it is served and leaves
// from the table.
//
// Its animator's "IsSit" is true while it sits at the table.
#pragma once

#include <memory>

#include "customers/Consumer.h"

class TableConsumer : public Consumer {
public:
    TableConsumer();
    ~TableConsumer() override;

    void Fields(engine::FieldVisitor& v) override;

    void StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage) override;
    using Consumer::StartQuest;
    void AddConsumable(BaseCarriedObject* item) override;
    void CompleteQuest() override;
    virtual void StandUp();

    bool GoPay() const { return _goPay; }
    CoroutineWrapper::Timer* StandUpTimer() const { return _standUpTimer.get(); }

    void OnSpawned(engine::ObjectPool& pool) override;
    void OnDespawned() override;

protected:
    void Awake() override;
    void PrepareForTrade() override;
    void SetSitting(bool sitting);
    // Pays `amount` into its money storage now, with its trace line and cue.
    void PayNow(std::int32_t amount);
    // Counts a served dish against its first line of that kind.
    void CountServed(BaseCarriedObject* item);

    float _standUpTime = 0.1f;
    std::unique_ptr<CoroutineWrapper::Timer> _standUpTimer;
    bool _goPay = false;
};

class IndependanteTableConsumer final : public TableConsumer {
public:
    void AddConsumable(BaseCarriedObject* item) override;
    void CompleteQuest() override;
    void StandUp() override;
};
