/*
 * Keeps an ordered list of customers and turns each one's index into a walking target. Adding or
 * removing changes the list first and then resends the customers, so targets always follow the new
 * indexes. SendToTarget() picks the place, and the derived trading line overrides just that
 * choice, while Send() does the walking for both. A line drops a customer by itself when
 * TakenBackEvent fires, so that subscription lasts as long as the membership.
 */
#include "customers/ConsumersQueue.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "movement/NPCMover.h"
#include "platform/scene/FieldVisitor.h"

void ConsumersQueue::Fields(engine::FieldVisitor& v) { v.Field("_queuePoses", _queuePoses); }

bool ConsumersQueue::Contains(const Consumer* consumer) const {
    return std::find(_consumers.begin(), _consumers.end(), consumer) != _consumers.end();
}

void ConsumersQueue::Add(Consumer* consumer) {
    if (!consumer || Contains(consumer)) return;
    _consumers.push_back(consumer);
    consumer->TakenBackEvent.Subscribe(this, &ConsumersQueue::CompleteQuest);
    SendToTarget(_consumers.size() - 1);
    MoveQueue();
}

Consumer* ConsumersQueue::GetConsumer() {
    if (_consumers.empty()) return nullptr;
    Consumer* front = _consumers.front();
    _consumers.erase(_consumers.begin());
    front->TakenBackEvent.Unsubscribe(this, &ConsumersQueue::CompleteQuest);
    // The erase above has already shifted the indexes: in a line of three, the former second
    // customer is now index 0 and walks to _queuePoses[0].
    MoveQueue();
    return front;
}

bool ConsumersQueue::Remove(Consumer* consumer) {
    auto it = std::find(_consumers.begin(), _consumers.end(), consumer);
    if (it == _consumers.end()) return false;
    _consumers.erase(it);
    return true;
}

void ConsumersQueue::CompleteQuest(Consumer* consumer) {
    if (!consumer) return;
    // The line itself subscribes only to TakenBackEvent; a checkout hooks this method to
    // CompletedQuestEvent while packing, and that link is undone here.
    consumer->CompletedQuestEvent.Unsubscribe(this, &ConsumersQueue::CompleteQuest);
    consumer->TakenBackEvent.Unsubscribe(this, &ConsumersQueue::CompleteQuest);
    if (Remove(consumer)) MoveQueue();
}

void ConsumersQueue::MoveQueue() {
    // Sending may raise an arrival at once; a handler could shorten the line.
    for (std::size_t i = 0; i < _consumers.size(); ++i) SendToTarget(i);
}

void ConsumersQueue::SendToTarget(std::size_t index) {
    // A customer beyond the last position stays in the line unsent until others leave and its
    // index fits.
    if (index < _queuePoses.size()) Send(index, _queuePoses[index]);
}

void ConsumersQueue::Send(std::size_t index, engine::Transform* place) {
    if (index >= _consumers.size() || !place) return;
    NPCMover* mover = _consumers[index]->Mover();
    if (!mover) return;
    mover->SetTarget(place);
    // Exactly one stop per arrival, however often the customer was sent.
    mover->GoalAchievingEvent.Unsubscribe<BaseMover>(mover, &BaseMover::StopMove);
    mover->GoalAchievingEvent.Subscribe<BaseMover>(mover, &BaseMover::StopMove);
    mover->MoveToTarget();
}

void ConsumersTradingQueue::Fields(engine::FieldVisitor& v) {
    ConsumersQueue::Fields(v);
    v.Field("_tradingPoses", _tradingPoses);
}

void ConsumersTradingQueue::Awake() { _availableTradingPoses = _tradingPoses; }

void ConsumersTradingQueue::SendToTarget(std::size_t index) {
    if (index == 0) {
        if (!_availableTradingPoses.empty()) Send(0, _availableTradingPoses.front());
        return;
    }
    // With three customers, index 0 gets the trading position, index 1 gets _queuePoses[0] and
    // index 2 gets _queuePoses[1].
    if (index - 1 < _queuePoses.size()) Send(index, _queuePoses[index - 1]);
}

void NotMovableConsumersQueue::Add(Consumer* consumer) {
    if (!consumer || Contains(consumer)) return;
    _consumers.push_back(consumer);
    // The pointer names the base method, but the call is virtual and reaches the override below;
    // unsubscribing must use the same form.
    consumer->TakenBackEvent.Subscribe<ConsumersQueue>(this, &ConsumersQueue::CompleteQuest);
    SendToTarget(_consumers.size() - 1);
}

Consumer* NotMovableConsumersQueue::GetConsumer() {
    if (_consumers.empty()) return nullptr;
    Consumer* front = _consumers.front();
    _consumers.erase(_consumers.begin());
    front->TakenBackEvent.Unsubscribe<ConsumersQueue>(this, &ConsumersQueue::CompleteQuest);
    return front;
}

void NotMovableConsumersQueue::CompleteQuest(Consumer* consumer) {
    if (!consumer) return;
    consumer->CompletedQuestEvent.Unsubscribe<ConsumersQueue>(this, &ConsumersQueue::CompleteQuest);
    consumer->TakenBackEvent.Unsubscribe<ConsumersQueue>(this, &ConsumersQueue::CompleteQuest);
    Remove(consumer);
}
