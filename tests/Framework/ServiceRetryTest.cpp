/*
 * Runs RetryRequest inside a coroutine against a fake service that fails a set number of times.
 * The service counts its calls, which shows whether a request was made again, and the optional
 * result stays empty while the routine is still waiting. Engine time has to be stepped after each
 * start or tap so that the routine can run on.
 */
#include "Framework/ConnectionPrompt.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Vellum {
namespace {

using namespace Platform;

// Adds nothing to Component; the tests need some component to start their routines on.
class Host : public Component {};

// A request that fails its first `failures` calls with `code`, then succeeds with the call's number.
struct FlakyService {
    int failures = 0;
    ServiceErrorCode code = ServiceErrorCode::Unavailable;
    int calls = 0;
    // The task is already completed when it is returned. With failures at 2, calls 1 and 2 fail
    // and call 3 succeeds with the value 3.
    ServiceTask<int> call() {
        ++calls;
        TaskCompletion<int> completion;
        if (calls <= failures) {
            completion.fail({code, code == ServiceErrorCode::Unavailable ? "offline" : "not signed in"});
        } else {
            completion.succeed(calls);
        }
        return completion.task();
    }
};

// service and out are references, so they must outlive the routine. The request and its
// description are named locals and so live in the coroutine frame, which keeps them valid however
// long the player takes to answer.
Routine retry(FlakyService& service, RetryPolicy policy, std::optional<ServiceTask<int>>& out) {
    auto request = [&service] { return service.call(); };
    const std::string what = "Loading the cats";
    out = co_await RetryRequest(what, request, policy);
}

class ServiceRetryTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // The base class comes first, since the engine must exist before an object can be created
        // in it.
        EngineFixture::SetUp();
        host = &engine->createObject("Host").addComponent<Host>();
    }
    Host* host = nullptr;
};

// The services are the one layer that tries a call again: a load makes its request once, then
// gives up or asks the player, whose tap makes it again.
TEST_F(ServiceRetryTest, AFailedRequestIsNotMadeAgainUntilThePlayerAsks) {
    const RetryPolicy giveUp{WhenRetriesRunOut::GiveUp};
    // Fails once, so a second call would succeed; the single call counted below shows that none
    // was made.
    FlakyService down{1};
    std::optional<ServiceTask<int>> lost;
    host->StartRoutine(retry(down, giveUp, lost));
    seconds(1);
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->succeeded());
    EXPECT_EQ(down.calls, 1);
    EXPECT_TRUE(log->containsError("Loading the cats failed, giving up: offline"));

    // A refusal for want of a sign-in also gives up after one call, but is logged as refused
    // instead of failed.
    FlakyService refusing{1, ServiceErrorCode::NotSignedIn};
    std::optional<ServiceTask<int>> refused;
    host->StartRoutine(retry(refusing, giveUp, refused));
    seconds(1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorCode(), ServiceErrorCode::NotSignedIn);
    EXPECT_TRUE(log->containsError("Loading the cats was refused, giving up: not signed in"));

    FlakyService flaky{2};
    std::optional<ServiceTask<int>> asked;
    // The default policy asks the player, so after one failed call the result is still empty and
    // the prompt is up.
    host->StartRoutine(retry(flaky, RetryPolicy{}, asked));
    seconds(1);
    EXPECT_FALSE(asked) << "waits for the player";
    EXPECT_EQ(flaky.calls, 1);
    EXPECT_TRUE(log->containsError("Loading the cats failed: offline; the connection failed, waiting for the player to try again"));
    // The first tap makes call 2, which fails and brings the prompt back; the second makes call 3,
    // which succeeds. The button is looked up anew for each tap because the panel is hidden after
    // one.
    for (int tap = 1; tap <= 2; ++tap) {
        SceneObject* button = engine->find(ConnectionPrompt::kRetryButtonName);
        ASSERT_NE(button, nullptr) << "tap " << tap;
        button->getComponent<Button>()->onClick.Invoke();
        seconds(1);
        EXPECT_EQ(flaky.calls, tap + 1);
    }
    ASSERT_TRUE(asked && asked->succeeded());
    EXPECT_EQ(asked->result(), 3);
    EXPECT_EQ(engine->find(ConnectionPrompt::kPanelName), nullptr) << "hidden once tapped";
}

}  // namespace
}  // namespace Vellum
