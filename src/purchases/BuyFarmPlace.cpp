/*
 * Opens the way to the next farm, either as a purchase the player watches or straight from a
 * loaded record. Both paths end in the same open state through OpenTheWay and FinishBuild, but
 * only Buy() raises BuyEvent, saves and turns the player to the car.
 */
#include "purchases/BuyFarmPlace.h"

#include "movement/Player.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/BaseProceduralAnimation.h"

void BuyFarmPlace::Fields(engine::FieldVisitor& v) {
    BaseBuyPlace::Fields(v);
    v.Field("_transitionButon", _transitionButon);
    v.Field("_transitionArea", _transitionArea);
    v.Field("_car", _car);
    v.Field("_level", _level);
    v.Field("_carAnimation", _carAnimation);
    v.Field("_dissapearAnimation", _dissapearAnimation);
    v.Field("_panel", _panel);
}

// Buy() names no fence animation: it starts through this subscription when InokeBuyEvent runs.
// RestoreBought raises no event and so has to call PlayDissapear itself.
void BuyFarmPlace::Prepare() { BuyEvent.Subscribe(this, &BuyFarmPlace::PlayDissapear); }

void BuyFarmPlace::PlayDissapear() {
    if (_dissapearAnimation) _dissapearAnimation->Play();
}

void BuyFarmPlace::OpenTheWay() {
    if (_transitionArea) _transitionArea->SetActive(true);
    if (_transitionButon) _transitionButon->SetActive(true);
}

void BuyFarmPlace::Buy() {
    if (_panel) _panel->SetActive(false);
    HideLabel();
    InokeBuyEvent();
    if (Player* player = GetPlayer(); player && _car) player->WatchAnimation(_car);
    if (_carAnimation) _carAnimation->Play();
    SaveModel();
    SetEnabled(false);
    FinishBuild();
    OpenTheWay();
    StopRoutines();
}

void BuyFarmPlace::RestoreBought() {
    if (_panel) _panel->SetActive(false);
    PlayDissapear();
    OpenTheWay();
    if (_carAnimation) _carAnimation->Play();
    if (_level) _level->SetActive(true);
    // The pad itself goes as it went when it was bought.
    FinishBuild();
    StopRoutines();
}

void BuyFarmPlace::LeftBought() {
    if (_panel) _panel->SetActive(false);
    StopRoutines();
}
