/*
 * Drives rewarded ads, the interstitial cool-down and the banner on top of AdKit. ShowRewardAD
 * parks the grant and its placement in members and hands the SDK one shared request; the SDK
 * answers through the callbacks that Init bound to this object, and RewardUser uses up the grant.
 * Init has to run before the first ad, or the request has no callbacks to lead back here.
 * AdKit::Current() is asked anew on each use, and null counts as no ad available.
 */
#include "services/AdManager.h"

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "game/GameMgr.h"
#include "persistence/LocalSave.h"
#include "services/DataUploadMgr.h"

namespace island {

using engine::sdk::AdKit;
using engine::sdk::RewardedAdRequest;

void AdManager::Init() {
    m_isCheatAD = LocalSave::GetBool(CHEAT_SHOW_AD, false);
    _ShowRewardedAdRequest = RewardedAdRequest{};
    _ShowRewardedAdRequest.onDisplayed =
        RewardedAdRequest::UnitHandler::Bind<&AdManager::OnDisplayed>(this);
    _ShowRewardedAdRequest.onClicked =
        RewardedAdRequest::UnitHandler::Bind<&AdManager::OnClicked>(this);
    _ShowRewardedAdRequest.onHidden =
        RewardedAdRequest::UnitHandler::Bind<&AdManager::OnHidden>(this);
    _ShowRewardedAdRequest.onFailedToDisplay =
        RewardedAdRequest::FailedHandler::Bind<&AdManager::OnFailedToDisplay>(this);
    _ShowRewardedAdRequest.onRewardReceived =
        RewardedAdRequest::RewardHandler::Bind<&AdManager::RewardUser>(this);
    _ShowRewardedAdRequest.sendAnalytics = true;
}

void AdManager::Update() {
    UpdateInter();
}

void AdManager::UpdateInter() {
    // Once ready, the timer stands still until RewardUser or ResetInter clears the flag, so
    // waiting longer stores up no extra time.
    if (isInterTimeReady)
        return;
    curInterTime += engine::Time::DeltaTime();
    // The overshoot is dropped: 44.9 s plus a frame of 0.2 s passes 45, sets the flag and restarts
    // from 0, not 0.1.
    if (curInterTime >= interTime) {
        curInterTime = 0.f;
        isInterTimeReady = true;
    }
}

bool AdManager::IsRewardADReady() const {
    const AdKit* kit = AdKit::Current();
    return kit && kit->IsRewardedAdReady();
}

void AdManager::ShowRewardAD(ADType type, Handler handler) {
    // Handler and placement are replaced together, before the readiness test, because RewardUser
    // later reads both.
    rewardCallBack = std::move(handler);
    adType = type;
    AdKit* kit = AdKit::Current();
    if (!kit || !kit->IsRewardedAdReady())
        return;
    _ShowRewardedAdRequest.placement = std::string(EnumHelper<ADType>::ToString(type));
    GameMgr* game = GameMgr::HasInstance() ? GameMgr::Instance() : nullptr;
    // Level 0 is reported when there is no GameMgr or its Level is not set yet.
    _ShowRewardedAdRequest.level = game && game->Level ? game->Level->Value() : 0;
    kit->ShowRewardedAd(_ShowRewardedAdRequest, -1);
}

void AdManager::RewardUser(const std::string& adUnitId, const engine::sdk::AdReward& reward) {
    curInterTime = 0.f;
    isInterTimeReady = false;
    // The order of the two texts is the one the ad reports have always used.
    engine::Log::InfoF("Received Reward :: Reward = {} :: Ad Unit ID = {} {}", adUnitId,
                       reward.amount, reward.label);
    // Cleared before the call: a grant that asks for another ad keeps its own.
    Handler grant = std::move(rewardCallBack);
    // Assigned explicitly so that HasRewardCallBack does not depend on what a moved-from Delegate
    // holds.
    rewardCallBack = Handler{};
    if (grant)
        grant();
    DataUploadMgr::ShowReward(adType);
}

void AdManager::ResetInter() {
    curInterTime = 0.f;
    isInterTimeReady = false;
}

void AdManager::ShowBanner() {
    AdKit* kit = AdKit::Current();
    // A banner already on screen is left alone, so one appearance is reported once.
    if (!kit || !kit->IsBannerReady() || kit->IsBannerShowing())
        return;
    kit->ShowBanner();
    DataUploadMgr::ShowBanner();
}

void AdManager::HideBanner() {
    if (AdKit* kit = AdKit::Current())
        kit->HideBanner();
}

void AdManager::SetIsCheatAD(bool value) {
    m_isCheatAD = value;
    // Switching the cheat on removes the banner at once; switching it off does not bring it back.
    if (value)
        HideBanner();
    LocalSave::SetBool(CHEAT_SHOW_AD, value);
}

void AdManager::OnDisplayed(const std::string& adUnitId) {
    engine::Log::InfoF("Displayed Rewarded Ad :: Ad Unit ID = {}", adUnitId);
}

void AdManager::OnClicked(const std::string& adUnitId) {
    engine::Log::InfoF("Clicked Rewarded Ad :: Ad Unit ID = {}", adUnitId);
}

void AdManager::OnHidden(const std::string& adUnitId) {
    engine::Log::InfoF("Closed Rewarded Ad :: Ad Unit ID = {}", adUnitId);
}

void AdManager::OnFailedToDisplay(const std::string& adUnitId, int errorCode) {
    engine::Log::ErrorF("Failed To Display Rewarded Ad :: Error = {} :: Ad Unit ID = {}", errorCode,
                        adUnitId);
}

}  // namespace island
