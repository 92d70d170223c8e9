#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Send.h"
#include "support/GameFixture.h"

namespace island {
namespace {

std::vector<std::string> heard;

struct Listener {
    std::string name;
    void OnMsg(Payload p) { heard.push_back(name + ":" + std::to_string(p.size())); }
    void OnMsgUnregisterSelf(Payload) {
        heard.push_back(name + ":self");
        Send::UnregisterMsg(SendType::OpenGame,
                            BroadcastCallBack::Bind<&Listener::OnMsgUnregisterSelf>(this));
    }
    Listener* toAdd = nullptr;
    void OnMsgAddOther(Payload) {
        heard.push_back(name + ":adder");
        Send::RegisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&Listener::OnMsg>(toAdd));
    }
};

class SendTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        heard.clear();
    }
};

TEST_F(SendTest, SameTargetAndHandlerRegistersOnceAndAFreshListenerUnregistersIt) {
    Listener a{"a"};
    Send::RegisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&Listener::OnMsg>(&a));
    Send::RegisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&Listener::OnMsg>(&a));
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:0"}));
    Send::UnregisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&Listener::OnMsg>(&a));
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(Send::Instance().broadcastTable.contains(SendType::OpenGame))
        << "the emptied list stays";
}

TEST_F(SendTest, ListenersRunInRegistrationOrderWithTheSamePayload) {
    Listener a{"a"}, b{"b"}, c{"c"};
    for (Listener* l : {&b, &a, &c})
        Send::RegisterMsg(SendType::BuildUnlock, BroadcastCallBack::Bind<&Listener::OnMsg>(l));
    Send::SendWith(SendType::BuildUnlock, 7, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:2", "a:2", "c:2"}));
}

TEST_F(SendTest, ChangesDuringASendCountFromTheNextSend) {
    Listener self{"s"}, adder{"add"}, late{"late"};
    adder.toAdd = &late;
    Send::RegisterMsg(SendType::OpenGame,
                      BroadcastCallBack::Bind<&Listener::OnMsgUnregisterSelf>(&self));
    Send::RegisterMsg(SendType::OpenGame,
                      BroadcastCallBack::Bind<&Listener::OnMsgAddOther>(&adder));
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(heard, (std::vector<std::string>{"s:self", "add:adder"}));
    heard.clear();
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(heard, (std::vector<std::string>{"add:adder", "late:0"}));
}

TEST_F(SendTest, UnknownIdsAndUnregisteredListenersAreSilent) {
    Listener a{"a"};
    Send::UnregisterMsg(SendType::LevelUp, BroadcastCallBack::Bind<&Listener::OnMsg>(&a));
    Send::SendMsg(SendType::LevelUp);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SendTest, NestedSendsAreDeliveredInsideTheOuterOne) {
    struct Nester {
        void Outer(Payload) {
            heard.push_back("outer-begin");
            Send::SendMsg(SendType::ShutDown);
            heard.push_back("outer-end");
        }
        void Inner(Payload) { heard.push_back("inner"); }
    } n;
    Listener tail{"tail"};
    Send::RegisterMsg(SendType::LeaveGame, BroadcastCallBack::Bind<&Nester::Outer>(&n));
    Send::RegisterMsg(SendType::LeaveGame, BroadcastCallBack::Bind<&Listener::OnMsg>(&tail));
    Send::RegisterMsg(SendType::ShutDown, BroadcastCallBack::Bind<&Nester::Inner>(&n));
    Send::SendMsg(SendType::LeaveGame);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer-begin", "inner", "outer-end", "tail:0"}));
}

TEST_F(SendTest, AThrowingListenerStopsTheDeliveryAndReachesTheSender) {
    struct Thrower {
        void On(Payload) { throw std::runtime_error("listener failed"); }
    } t;
    Listener after{"after"};
    Send::RegisterMsg(SendType::Upgrade, BroadcastCallBack::Bind<&Thrower::On>(&t));
    Send::RegisterMsg(SendType::Upgrade, BroadcastCallBack::Bind<&Listener::OnMsg>(&after));
    EXPECT_THROW(Send::SendMsg(SendType::Upgrade), std::runtime_error);
    EXPECT_TRUE(heard.empty());
    // The bus is still usable afterwards.
    Send::UnregisterMsg(SendType::Upgrade, BroadcastCallBack::Bind<&Thrower::On>(&t));
    Send::SendMsg(SendType::Upgrade);
    EXPECT_EQ(heard, (std::vector<std::string>{"after:0"}));
}

TEST(SendType, HasSixtyTwoConsecutiveIds) {
    const auto& values = EnumHelper<SendType>::Iterator();
    ASSERT_EQ(values.size(), 62u);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(static_cast<int>(values[i].first), int(i + 1));
    EXPECT_EQ(static_cast<int>(SendType::RewardDataStateChange), 62);
    EXPECT_EQ(static_cast<int>(SendType::ShutDown), 22);
}

}  // namespace
}  // namespace island
