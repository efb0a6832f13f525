#include <gtest/gtest.h>

#include "platform/device/channel_sdk_standin.h"
#include "tests/server/server_fixture.h"

namespace server::testing {
namespace {

using plat::ChannelSdkStandIn;
using plat::PaidOrderNotice;
using plat::PaymentPrompt;

using Json = nlohmann::json;

// Splits "[METHOD]m[ERROR]e[DATA]d" into its three values.
std::array<std::string, 3> Split(const std::string& message) {
    auto error = message.find("[ERROR]"), data = message.find("[DATA]");
    return {message.substr(8, error - 8), message.substr(error + 7, data - error - 7), message.substr(data + 6)};
}

TEST(ChannelSdkStandIn, AnswersLoginExitAndReimbursementAsMessages) {
    ChannelSdkStandIn sdk({}, [](const PaidOrderNotice&, std::function<void(bool)> done) { done(true); });
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.GetUid(), "");
    sdk.LogIn();
    EXPECT_EQ(sdk.GetUid(), "standin-user");
    sdk.Exit();
    sdk.RequestReimbursement("diamonds_small");
    EXPECT_EQ(sdk.TakeMessages(), (std::vector<std::string>{"[METHOD]LOGIN[ERROR][DATA]", "[METHOD]EXIT[ERROR][DATA]",
                                                            "[METHOD]REIMBURSE[ERROR][DATA]diamonds_small"}));
    EXPECT_TRUE(sdk.TakeMessages().empty());
}

TEST(ChannelSdkStandIn, PaymentStepSaysNoMoneyIsTakenAndCanBeCancelled) {
    std::vector<PaidOrderNotice> sent;
    ChannelSdkStandIn sdk({}, [&](const PaidOrderNotice& notice, std::function<void(bool)> done) {
        sent.push_back(notice);
        done(true);
    });
    std::vector<PaymentPrompt> prompts;
    sdk.SetPaymentStep([&](const PaymentPrompt& prompt) { prompts.push_back(prompt); });
    sdk.Pay("order-1", "player", "46877", 600, "Diamonds", "A pile");
    sdk.Pay("order-2", "player", "46877", 600, "Diamonds", "A pile");
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "Test payment: Diamonds for 6.00 RMB. This stand-in takes no money.");
    EXPECT_TRUE(sdk.TakeMessages().empty());

    sdk.CancelPayment("order-2");
    sdk.ConfirmPayment("order-1");
    sdk.ConfirmPayment("order-1");  // a second press does nothing
    auto messages = sdk.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "[METHOD]PAY[ERROR]PAY_CANCEL[DATA]");
    auto [method, error, data] = Split(messages[1]);
    EXPECT_EQ(method, "PAY");
    EXPECT_EQ(error, "");
    EXPECT_EQ(Json::parse(data)["oneSDKTradeNo"], "order-1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Body(), R"({"orderId":"order-1","playerId":"player","productId":"46877","amount":600})");
}

TEST(ChannelSdkStandIn, AnOrderTheServerDidNotTakeIsNotPaid) {
    ChannelSdkStandIn sdk({}, [](const PaidOrderNotice&, std::function<void(bool)> done) { done(false); });
    sdk.Pay("order-1", "player", "46877", 600, "Diamonds", "");
    sdk.Pay("", "player", "46877", 600, "Diamonds", "");
    EXPECT_EQ(sdk.TakeMessages(), (std::vector<std::string>{"[METHOD]PAY[ERROR]PAY_FAILED[DATA]",
                                                            "[METHOD]PAY[ERROR]PAY_INVALID_ORDER[DATA]"}));
}

// The stand-in reports its order to the server, which then lists it as pending and verifies it.
TEST_F(ServerFixture, ChannelPaymentReachesTheServer) {
    std::string playerId = LoginReply("player-one", "secret-one")["player"]["id"];
    ChannelSdkStandIn sdk({}, [&](const PaidOrderNotice& notice, std::function<void(bool)> done) {
        auto reply = Client().Post(PaidOrderNotice::kPath,
                                   {{PaidOrderNotice::kSignatureHeader, notice.Signature("harrowdel-local-channel")}},
                                   notice.Body(), "application/json");
        done(reply && reply->status == 200);
    });
    sdk.Pay("order-7", playerId, "46877", 600, "Diamonds", "");
    auto messages = sdk.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Split(messages[0])[1], "");
    auto pending = Json::parse(Get("/v1/products/pending")->body);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["orderId"], "order-7");
    Json verify{{"data", Json::object()},
                {"receipt", {{"orderId", "order-7"}, {"playerId", playerId}, {"productId", "p"}}}};
    EXPECT_EQ(Json::parse(Post("/v1/iap/Player", verify.dump())->body)["status"], 0);
}

}  // namespace
}  // namespace server::testing
