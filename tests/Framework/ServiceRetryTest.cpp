/*
 * Drives RetryRequest through success after failures, giving up, and waiting for the player to tap
 * the retry button. Each case starts a routine on a Host component and advances time so that the
 * delays between tries pass. The routine stores the finished task in an optional, which stays
 * empty for as long as it is still waiting.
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

class Host : public Component {};

// A request that fails its first `failures` calls, then succeeds with the call's number.
struct FlakyService {
    int failures = 0;
    int calls = 0;
    ServiceTask<int> call() {
        ++calls;
        // The completion is settled before its task is returned, so a call takes no time and only
        // the retry delays count.
        TaskCompletion<int> completion;
        if (calls <= failures) {
            completion.fail({ServiceErrorCode::Unavailable, "offline"});
        } else {
            completion.succeed(calls);
        }
        return completion.task();
    }
};

// The service and the result are held by reference across the waits, so the caller's locals must
// outlive the routine.
Routine retry(FlakyService& service, RetryPolicy policy, std::optional<ServiceTask<int>>& out) {
    // As named locals, the request and its description live in the coroutine frame and stay valid
    // for the whole wait.
    auto request = [&service] { return service.call(); };
    const std::string what = "Loading the cats";
    out = co_await RetryRequest(what, request, policy);
}

class ServiceRetryTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Needs the engine, which is why the base SetUp runs first.
        host = &engine->createObject("Host").addComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(ServiceRetryTest, TriesAgainWithAGrowingDelayThenGivesUpOrAsksThePlayer) {
    // Three tries with a delay that doubles: 0.1 s and then 0.2 s, so 0.3 s of waiting fits into
    // the 0.5 s below.
    RetryPolicy giveUp{3, 0.1, WhenRetriesRunOut::GiveUp};
    FlakyService recovering{2};
    std::optional<ServiceTask<int>> recovered;
    host->StartRoutine(retry(recovering, giveUp, recovered));
    seconds(0.5);
    ASSERT_TRUE(recovered && recovered->succeeded());
    EXPECT_EQ(recovered->result(), 3);
    EXPECT_TRUE(log->contains("Loading the cats failed (try 1 of 3): offline; trying again in 0.1 s"));
    EXPECT_TRUE(log->contains("Loading the cats failed (try 2 of 3): offline; trying again in 0.2 s"));

    FlakyService down{100};
    std::optional<ServiceTask<int>> lost;
    host->StartRoutine(retry(down, giveUp, lost));
    seconds(1);
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->succeeded());
    EXPECT_EQ(down.calls, 3);
    EXPECT_TRUE(log->containsError("Loading the cats failed 3 times, giving up: offline"));

    RetryPolicy ask{2, 0.1, WhenRetriesRunOut::AskThePlayer};
    // Two tries use up calls 1 and 2 and bring up the prompt. The tap starts a new round, in which
    // call 3 fails and call 4 succeeds, hence the result 4.
    FlakyService flaky{3};
    std::optional<ServiceTask<int>> asked;
    host->StartRoutine(retry(flaky, ask, asked));
    seconds(1);
    EXPECT_FALSE(asked) << "waits for the player";
    EXPECT_EQ(flaky.calls, 2);
    EXPECT_TRUE(log->containsError("Loading the cats failed 2 times: offline"));
    SceneObject* button = engine->find(ConnectionPrompt::kRetryButtonName);
    ASSERT_NE(button, nullptr);
    button->getComponent<Button>()->onClick.Invoke();
    seconds(1);
    ASSERT_TRUE(asked && asked->succeeded());
    EXPECT_EQ(asked->result(), 4);
    EXPECT_EQ(engine->find(ConnectionPrompt::kPanelName), nullptr) << "hidden once tapped";
}

}  // namespace
}  // namespace Vellum
