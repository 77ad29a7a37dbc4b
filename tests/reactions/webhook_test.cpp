#include "reactions/webhook.h"

#include <gmock/gmock.h>

namespace fleetwise::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::SizeIs;
using Error = Webhook::AddressError;

class FakePoster final : public HttpPoster {
public:
    void post(const HttpPost& request, std::function<void(Result)> done) override {
        requests.push_back(request);
        waiting.push_back(std::move(done));
    }

    void answerAll(const Result& result) {
        for (const auto& done : std::exchange(waiting, {}))
            done(result);
    }

    std::vector<HttpPost> requests;
    std::vector<std::function<void(Result)>> waiting;
};

class WebhookTest : public ::testing::Test {
protected:
    static constexpr const char* address = "https://example.org/hook";

    WebhookTest() {
        session.id = "abc";
        session.state = SessionState::done;
    }

    Session session;
    FakePoster poster;
    Date clock = dateFromSeconds(1'790'000'000);
    std::optional<Webhook> webhook{std::in_place, poster, "1.2", [this] { return clock; }};
};

TEST_F(WebhookTest, takesOnlySafeAddresses) {
    const struct {
        std::string address;
        std::optional<Error> expected;
    } rows[] = {
        {"", Error::missing},
        {" \t\n", Error::missing},
        {"example.org/hook", Error::incomplete},
        {"//example.org", Error::incomplete},
        {"https:/example.org", Error::incomplete},
        {"https://", Error::incomplete},
        {"https:///path", Error::incomplete},
        {"https://user@/path", Error::incomplete},
        {"https://?a", Error::incomplete},
        {"1s://example.org", Error::incomplete},
        {"https://exa mple.org", Error::incomplete},
        {"https://example.org/a\nb", Error::incomplete},
        {"https://example.org\\@127.0.0.1/", Error::incomplete},
        {"https://example.org:8a", Error::incomplete},
        {"https://example.org:65536", Error::incomplete},
        {"https://%65xample.org", Error::incomplete},
        {"https://[::1", Error::incomplete},
        {"https://[1.2.3.4]", Error::incomplete},
        {"https://[::1]x", Error::incomplete},
        {"https://::1/", Error::incomplete},
        {"https://\xFF.org", Error::incomplete},
        {" https://example.org ", {}},
        {"HTTPS://user:pass@Example.org:8443/a?b=c#d", {}},
        {"https://[2001:db8::1]:443/", {}},
        {"https://bücher.example", {}},
        {"http://LocalHost:8123/api", {}},
        {"http://home.local", {}},
        {"http://[::1]:80", {}},
        {"http://192.168.1.2?a", {}},
        {"http://a@evil.org@10.0.0.1/", {}},
        {"http://10.0.0.1@evil.org/", Error::unencryptedAbroad},
        {"http://evil.org#@10.0.0.1/", Error::unencryptedAbroad},
        {"http://evil.org?@10.0.0.1/", Error::unencryptedAbroad},
        {"http://evil.org/.local", Error::unencryptedAbroad},
        {"http://[::2]/", Error::unencryptedAbroad},
        {"ftp://10.0.0.1/", Error::unencryptedAbroad},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Webhook::validate(row.address), row.expected) << row.address;
}

TEST_F(WebhookTest, knowsTheOwnNetwork) {
    for (const char* host :
         {"localhost", "LOCALHOST", "::1", "a.local", "A.LOCAL", "10.0.0.0", "10.255.255.255",
          "127.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.0.1"}) {
        EXPECT_TRUE(Webhook::isLocal(host)) << host;
    }
    for (const char* host : {"",
                             "local",
                             "alocal",
                             "a.local.org",
                             "localhost.org",
                             "::2",
                             "172.15.0.1",
                             "172.32.0.1",
                             "192.169.0.1",
                             "11.0.0.1",
                             "8.8.8.8",
                             "10.0.0",
                             "10.0.0.1.1",
                             "10..0.1",
                             "10.0.0.",
                             ".10.0.0.1",
                             "10.0.0.256",
                             "10.0.0.1.example.org",
                             "010.0.0.1",
                             "0x0a.0.0.1",
                             "10.0.0.-1",
                             "10.0.0.+1",
                             "10.0.0.1 ",
                             "167772161"}) {
        EXPECT_FALSE(Webhook::isLocal(host)) << host;
    }
}

TEST_F(WebhookTest, sendsWhatIsKnown) {
    webhook->send(session, {}, std::string(" ") + address + "\n");
    session.name = "Ü\xFF";
    session.cwd = "/home/u/project/";
    session.hostApp = "Terminal";
    webhook->send(session, SessionState::working, address);
    ASSERT_THAT(poster.requests, SizeIs(2));
    EXPECT_EQ(poster.requests[0].address, address);
    EXPECT_EQ(poster.requests[0].timeLimit, Seconds(5));
    EXPECT_THAT(poster.requests[0].headers, ElementsAre(Pair("Content-Type", "application/json"),
                                                        Pair("User-Agent", "Fleetwise/1.2")));
    EXPECT_EQ(poster.requests[0].body,
              R"({"at":"2026-09-21T14:13:20.000Z","event":"state_changed",)"
              R"("session":{"id":"abc","name":"abc","state":"done"},"source":"Fleetwise"})");
    EXPECT_EQ(poster.requests[1].body,
              R"({"at":"2026-09-21T14:13:20.000Z","event":"state_changed","session":{)"
              R"("application":"Terminal","id":"abc","name":"Ü)"
              "\uFFFD"
              R"(","previous":)"
              R"("working","project":"project","state":"done"},"source":"Fleetwise"})");
}

TEST_F(WebhookTest, tellsWhatCameOfIt) {
    EXPECT_FALSE(webhook->lastOutcome());
    const HttpPoster::Result failure = tl::unexpected(std::string("why"));
    const std::pair<HttpPoster::Result, Webhook::Outcome> rows[] = {
        {200, {clock, true, "HTTP 200"}},  {299, {clock, true, "HTTP 299"}},
        {302, {clock, false, "HTTP 302"}}, {500, {clock, false, "HTTP 500"}},
        {failure, {clock, false, "why"}},
    };
    for (const auto& [result, outcome] : rows) {
        webhook->send(session, {}, address);
        poster.answerAll(result);
        EXPECT_EQ(webhook->lastOutcome(), outcome);
    }
    webhook->send(session, {}, "http://example.org");
    EXPECT_EQ(webhook->lastOutcome()->detail, "Unverschlüsselt nur im eigenen Netz — sonst https.");
    EXPECT_THAT(poster.requests, SizeIs(std::size(rows)));
}

TEST_F(WebhookTest, dropsWhatIsTooMuch) {
    for (std::size_t index = 0; index < Webhook::maximumPerWindow; ++index) {
        webhook->send(session, {}, address);
        clock += Seconds(1);
    }
    poster.answerAll(200);
    webhook->send(session, {}, address);
    EXPECT_EQ(webhook->lastOutcome(),
              (Webhook::Outcome{clock, false, "Zu viele Meldungen — verworfen."}));
    EXPECT_THAT(poster.requests, SizeIs(20));
    webhook->test(address, [](const Webhook::Outcome&) {});
    EXPECT_THAT(poster.requests, SizeIs(21)) << "the test is free";
    clock += Seconds(40);
    webhook->send(session, {}, address);
    EXPECT_THAT(poster.requests, SizeIs(21)) << "the first is just sixty seconds old";
    clock += Seconds(0.5);
    webhook->send(session, {}, address);
    webhook->send(session, {}, address);
    EXPECT_THAT(poster.requests, SizeIs(22));
    clock -= Seconds(86'400);
    webhook->send(session, {}, address);
    EXPECT_THAT(poster.requests, SizeIs(23)) << "the clock was set back";
}

TEST_F(WebhookTest, tries) {
    std::vector<std::string> details;
    const auto completion = [&](const Webhook::Outcome& outcome) {
        details.push_back(outcome.detail);
    };
    webhook->test(" ", completion);
    webhook->test("example", completion);
    EXPECT_THAT(details,
                ElementsAre("Keine Adresse eingetragen.", "Das ist keine vollständige Adresse."));
    EXPECT_THAT(poster.requests, IsEmpty());
    webhook->test(address, completion);
    EXPECT_EQ(poster.requests.at(0).body,
              R"({"at":"2026-09-21T14:13:20.000Z","event":"test","source":"Fleetwise",)"
              R"("version":"1.2"})");
    poster.answerAll(204);
    EXPECT_THAT(details, SizeIs(3));
    webhook->test(address, completion);
    webhook->send(session, {}, address);
    webhook.reset();
    poster.answerAll(204);
    EXPECT_THAT(details, SizeIs(3)) << "nobody is there any more";
}

TEST_F(WebhookTest, followsTheTransitions) {
    const std::vector<Session> sessions{session};
    const std::map<std::string, SessionState> before{{"abc", SessionState::working}};
    ReactionRules rules;
    const auto transitions = enteredStates(sessions, before, clock);
    for (const char* url : {"", "  ", address}) {
        rules.webhookURL = url;
        webhook->react({sessions, before, transitions, rules, clock});
    }
    EXPECT_THAT(poster.requests, SizeIs(1));
    EXPECT_FALSE(webhook->lastOutcome());
}

}  // namespace
}  // namespace fleetwise::testing
