#include "Server/Store/OutageLog.hpp"

#include "Platform/Log.hpp"

#include <gtest/gtest.h>

namespace Vellum::Server::Testing {
namespace {

// However many requests an outage fails, the log says so once, then once a minute, then once
// when the store is back.
TEST(OutageLog, OneLineWhenTheStoreGoesThenOneAMinuteThenOneWhenItIsBack) {
    Platform::Log::setStderrEnabled(false);
    Platform::LogCapture log;
    std::int64_t now = 1000;
    OutageLog outages([&now] { return now; });
    const SqlError down(SqlError::Kind::ConnectionLost, "connection refused");

    outages.served();  // nothing to say while all is well
    for (int i = 0; i < 500; ++i) outages.failed(down);
    EXPECT_EQ(log.count("vellum-server: the store is unavailable"), 1u);
    now += 59;
    outages.failed(down);
    EXPECT_EQ(log.count("the store is still unavailable"), 0u);
    now += 1;
    outages.failed(down);
    EXPECT_TRUE(log.containsError("the store is still unavailable (60 s, 501 requests failed since the last line)"));
    now += 5;
    outages.served();
    outages.served();
    EXPECT_EQ(log.count("vellum-server: the store is back after 65 s (502 requests failed meanwhile)"), 1u);
    EXPECT_EQ(log.lines().size(), 3u);

    outages.failed(down);  // a new outage is said again
    EXPECT_EQ(log.count("vellum-server: the store is unavailable"), 2u);
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Server::Testing
