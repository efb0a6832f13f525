// The realtime socket: its frames and registries, and whole sessions against the stand-in server's realtime endpoint
// on loopback, logged in with the server's own tokens, through cut connections, a stalled peer, garbage, oversized
// messages, a restart of the server and a peer killed at random moments.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/backend/websocket/websocket_connector.h"
#include "framework/engine/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"
#include "server/realtime_server.h"
#include "tests/support/bad_input.h"
#include "tests/support/self_signed_certificate.h"

namespace kestrel::websocket {

// A message of the game's own, both ways.
struct ChatLine {
    // The first byte of every ChatLine frame. The tests below also write 30 by hand in raw frames,
    // so the two have to change together.
    static constexpr std::uint8_t MessageType = 30;
    std::string text;
    int seq = 0;
};
// Lists the fields by name for the JSON serializer. The raw JSON in these tests uses the same
// names, "text" and "seq".
PLAT_RECORD(ChatLine, text, seq);

// Has no MessageType, so a registry has to refuse it.
struct Untagged {};

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Builds a frame by hand, without the send buffer under test: type byte, payload length in two
// bytes with the low one first, then the payload. A payload of 300 bytes, 0x012C, gives the length
// bytes 2C 01. Lengths above 65535 do not fit and would be cut.
std::vector<std::uint8_t> FrameOf(std::uint8_t type, const std::string& payload) {
    std::vector<std::uint8_t> frame{type, std::uint8_t(payload.size() & 0xFF), std::uint8_t(payload.size() >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Copies the viewed bytes out, so the result stays as it was when the buffer is reset or written
// again.
std::vector<std::uint8_t> Bytes(const ByteView& view) {
    auto span = view.Span();
    return {span.begin(), span.end()};
}

// Fills the process-wide type registry with factories; each registry of serializers makes its own
// instances from them. The two confirmations carry no payload and take the empty serializer, the
// others travel as JSON. This runs before every session test, so registering a type again has to
// work.
void RegisterFrameworkSerializers() {
    using Connector = WebsocketConnector;
    WebsocketSerializerTypeRegistry::Register<DidConnectMessage>(
        [] { return std::make_shared<Connector::EmptyMessageSerializer<DidConnectMessage>>(); });
    WebsocketSerializerTypeRegistry::Register<DidReconnectMessage>(
        [] { return std::make_shared<Connector::EmptyMessageSerializer<DidReconnectMessage>>(); });
    WebsocketSerializerTypeRegistry::Register<LatencyCheckMessage>(
        [] { return std::make_shared<JSONWebsocketSerializer<LatencyCheckMessage>>(); });
    WebsocketSerializerTypeRegistry::Register<ErrorMessage>(
        [] { return std::make_shared<JSONWebsocketSerializer<ErrorMessage>>(); });
    WebsocketSerializerTypeRegistry::Register<ChatLine>(
        [] { return std::make_shared<JSONWebsocketSerializer<ChatLine>>(); });
}

TEST(WebsocketFrames, FramesAreWrittenInPlaceWithinOneBlock) {
    // Blocks of 2048 bytes, one for each direction, so a single taken buffer already empties its
    // side of the pool.
    BufferPool pool(2048, 1);
    EXPECT_EQ(pool.ToString(), "PoolSize (send/receive):1/1");
    SendBufferPtr first = pool.GetSendBuffer();
    EXPECT_EQ(pool.AvailableSendBuffers(), 0);
    EXPECT_EQ(pool.AvailableReceiveBuffers(), 1);
    SendBufferPtr second = pool.GetSendBuffer();
    EXPECT_NE(first->stream.Bytes(), second->stream.Bytes()) << "an empty pool makes a new block";
    EXPECT_EQ(pool.AvailableSendBuffers(), 0);

    // Payload sizes and the frame they give: 300 bytes has the length 0x012C; 2045 fills the block; 2046 fails.
    struct Case {
        std::size_t payload;
        bool fits;
    };
    // The header takes 3 bytes of the 2048, which leaves 2045 for the payload. One byte more would
    // need 2049.
    for (Case c : {Case{0, true}, Case{300, true}, Case{2045, true}, Case{2046, false}}) {
        SCOPED_TRACE(c.payload);
        // The same buffer serves all the cases, so each has to start from an empty one.
        first->Reset();
        first->Write(std::uint8_t{10});
        first->WritePacketSize(static_cast<int>(c.payload));
        std::vector<std::uint8_t> payload(c.payload, 0x61);
        if (!c.fits) {
            // The type and length are already written when the payload is refused, so the buffer
            // holds half a frame until the next Reset.
            EXPECT_THROW(first->Write(payload), std::length_error);
            continue;
        }
        first->Write(payload);
        std::vector<std::uint8_t> frame = Bytes(first->NextMessage());
        ASSERT_EQ(frame.size(), 3 + c.payload);
        EXPECT_EQ(frame[0], 0x0A);
        // Low byte first: for 300 this is 0x2C, and the next byte is 0x01.
        EXPECT_EQ(frame[1], c.payload & 0xFF);
        EXPECT_EQ(frame[2], c.payload >> 8);
    }
    // After Reset the frame is the one just written, not the longer one before it.
    first->Reset();
    WebsocketConnector::EmptyMessageSerializer<DidConnectMessage> empty;
    // Registering a serializer sets its type byte; this one is used without a registry, so it is
    // set by hand.
    empty.SetTypeByte(10);
    DidConnectMessage connect;
    // The result counts payload bytes only. An empty message gives 0, yet its frame still has the
    // three header bytes checked next.
    EXPECT_EQ(empty.SerializeSync(&connect, *first), 0);
    EXPECT_EQ(Bytes(first->NextMessage()), (std::vector<std::uint8_t>{0x0A, 0x00, 0x00}));
    EXPECT_THROW(empty.SerializeSync(nullptr, *first), std::invalid_argument);

    first->Reset();
    first->WriteStringL("");
    first->WriteStringL("héllo");
    // A string is written as a two-byte count followed by its bytes. The empty string comes first,
    // so both leading bytes are its zero count.
    EXPECT_EQ((*first->stream.Bytes())[0], 0);
    EXPECT_EQ((*first->stream.Bytes())[1], 0);
}

TEST(WebsocketFrames, ReceivedFramesAreReadOnlyWithinWhatArrived) {
    BufferPool pool(2048, 1);
    JSONWebsocketSerializer<ChatLine> chat;
    // Set by hand for the same reason as above: no registry takes part in this test.
    chat.SetTypeByte(30);

    // Trailing bytes after 3 + length are ignored.
    std::vector<std::uint8_t> frame = FrameOf(30, R"({"text":"hi","seq":4})");
    // Three stray bytes behind a complete frame; were they handed to the JSON parser too, the
    // message would fail.
    frame.insert(frame.end(), {1, 2, 3});
    ReceiveBufferPtr buffer = pool.GetReceiveBuffer();
    buffer->WriteBytes(frame);
    ChatLine line = chat.DeserializeSync(*buffer);
    EXPECT_EQ(line.text, "hi");
    EXPECT_EQ(line.seq, 4);

    // A length, or a string count, that runs past the message is refused, whatever the block holds beyond it.
    buffer->Reset();
    // The length bytes announce 255 payload bytes and a single one follows. All 255 would fit in
    // the 2048-byte block, so the check has to go by what arrived, not by the size of the block.
    buffer->WriteBytes(std::vector<std::uint8_t>{30, 0xFF, 0x00, '{'});
    EXPECT_THROW(chat.DeserializeSync(*buffer), std::out_of_range);
    buffer->Reset();
    // The count says 5 and only one character came.
    buffer->WriteBytes(std::vector<std::uint8_t>{0x05, 0x00, 'a'});
    EXPECT_THROW(buffer->ReadStringL(), std::out_of_range);
    buffer->Reset();
    // A count of zero is complete as it stands and gives an empty string, not an error.
    buffer->WriteBytes(std::vector<std::uint8_t>{0x00, 0x00});
    EXPECT_EQ(buffer->ReadStringL(), "");

    // Longer than the block: nothing is copied.
    EXPECT_THROW(buffer->WriteBytes(std::vector<std::uint8_t>(2049, 30)), std::length_error);

    // A buffer back in its pool is never read again, until it is taken anew.
    pool.Release(buffer);
    EXPECT_THROW(buffer->ReadByte(), std::logic_error);
    // The pool owns one receive buffer, so the same object comes back. Being released is a state
    // of the buffer, which taking it again ends, and the old pointer then reads the new contents.
    ReceiveBufferPtr again = pool.GetReceiveBuffer();
    EXPECT_EQ(again, buffer);
    again->WriteBytes(std::vector<std::uint8_t>{7});
    EXPECT_EQ(again->ReadByte(), 7);
}

TEST(WebsocketSerializers, RegistriesFindEachTypeByItsByte) {
    // The type registry outlives a test. Factories left in it by an earlier one would let the
    // ChatLine lookup below succeed too early.
    WebsocketSerializerTypeRegistry::Clear();
    WebsocketSerializerRegistry registry;
    auto error = std::make_shared<JSONWebsocketSerializer<ErrorMessage>>();
    registry.Register<ErrorMessage>(error);
    // Register writes the message's own type byte into the serializer, which is how the frame
    // header and the lookup by byte come to agree.
    EXPECT_EQ(error->TypeByte(), 20);
    EXPECT_EQ(registry.Get(20), error);
    EXPECT_EQ(registry.Get<ErrorMessage>(), error);
    // A second serializer for a type is refused and does not replace the first.
    EXPECT_THROW(registry.Register<ErrorMessage>(std::make_shared<JSONWebsocketSerializer<ErrorMessage>>()),
                 std::invalid_argument);
    // Written as try and catch because the text of the error is checked as well as its type; it
    // has to name the offending message type.
    try {
        registry.Register<Untagged>(std::make_shared<JSONWebsocketSerializer<Untagged>>());
        ADD_FAILURE() << "a type without a type byte was registered";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid Message of type: Untagged. Are you missing GameMessage attribute?");
    }
    // Without a factory there is nothing to find; with one, the registry imports it once.
    EXPECT_EQ(registry.Get<ChatLine>(), nullptr);
    RegisterFrameworkSerializers();
    auto chat = registry.Get<ChatLine>();
    ASSERT_TRUE(chat);
    // The same instance comes back, so the factory ran only for the first lookup. The import also
    // made it reachable by its byte, 30.
    EXPECT_EQ(registry.Get<ChatLine>(), chat);
    EXPECT_EQ(registry.Get(30), chat);

    // A round trip through the JSON serializer.
    BufferPool pool(2048, 1);
    SendBufferPtr out = pool.GetSendBuffer();
    ChatLine line{"ünïcode", 9};
    // Returns the number of payload bytes. It is counted in UTF-8 bytes, not characters, so the
    // accented letters in the text make a difference here.
    int length = chat->SerializeSync(&line, *out);
    ReceiveBufferPtr in = pool.GetReceiveBuffer();
    in->WriteBytes(out->NextMessage().Span());
    // Peeking does not move the read position; DeserializeSync below still reads the frame from
    // its type byte on.
    EXPECT_EQ(in->PeekType(), 30);
    EXPECT_EQ(static_cast<int>(out->NextMessage().count), 3 + length);
    ChatLine back = chat->DeserializeSync(*in);
    EXPECT_EQ(back.text, line.text);
    EXPECT_EQ(back.seq, 9);
}

TEST(WebsocketOptionsTest, LatencyLimitsAddressesAndCookies) {
    // The fifth and sixth numbers of the options are the ping interval and the longest wait for an
    // echo, in milliseconds. Equal values pass, so the limit itself is allowed; 3001 against 3000
    // is the first to fail.
    EXPECT_NO_THROW(WebsocketOptions("ws://h/", "s", false, true, true, 3000, 3000));
    try {
        WebsocketOptions("ws://h/", "s", false, true, true, 3000, 3001);
        ADD_FAILURE() << "a wait longer than the interval was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Max latency cannot be higher than latency check interval");
    }
    // An https address becomes the matching wss one, while addresses that already have a socket
    // scheme pass through unchanged.
    EXPECT_EQ(WebsocketConnector::SocketAddress("https://rt.example.com/game"), "wss://rt.example.com/game");
    EXPECT_EQ(WebsocketConnector::SocketAddress("wss://rt.example.com/game"), "wss://rt.example.com/game");
    EXPECT_EQ(WebsocketConnector::SocketAddress("ws://127.0.0.1:9/"), "ws://127.0.0.1:9/");

    WebsocketOptions options("ws://rt.example.com/game", "s");
    EXPECT_FALSE(options.CurrentAffinityCookie());
    options.SetAffinityCookie("node-7");
    ASSERT_TRUE(options.CurrentAffinityCookie());
    EXPECT_EQ(options.CurrentAffinityCookie()->value, "node-7");
    options.ResetCookies();
    EXPECT_FALSE(options.CurrentAffinityCookie());
    options.BlockReconnect(true);
    EXPECT_TRUE(options.ReconnectionBlocked());
    // The promise is kept here before the block is lifted, because lifting it has to resolve this
    // very promise: anything waiting on it to reconnect would otherwise wait on.
    auto blocker = options.ReconnectBlocker;
    options.BlockReconnect(false);
    EXPECT_FALSE(options.ReconnectionBlocked());
    EXPECT_TRUE(blocker->IsResolved());
}

TEST(WebsocketLatency, EchoesAreMeasuredOnceAndTimeoutsReported) {
    // Two clocks run here. `t`, in seconds, decides when pings and timeouts are due; `now`, in
    // milliseconds, is what a round trip is measured with. Moving one leaves the other where it
    // was.
    double t = 0.0;
    plat::Engine engine(plat::EngineOptions{[&t] { return t; }});
    std::uint64_t now = 1'000'000;
    // The clock is set for all checkers and refers to a local variable, so it has to be taken away
    // again before the test ends.
    LatencyChecker::SetClock([&now] { return now; });
    // A ping every 1000 ms and a wait of at most 500 ms for its echo; the times passed to Run
    // below follow from these two.
    auto options = std::make_shared<WebsocketOptions>("ws://h/", "s", false, true, true, 1000, 500);
    SocketContext context;
    std::vector<LatencyCheckMessage> sent;
    // The checker does not touch a socket: pings go out through this callback, and the test plays
    // the server by handing echoes back.
    LatencyChecker checker([&sent](const LatencyCheckMessage& m) { sent.push_back(m); }, options, context);
    struct Listener : plat::Object {
        std::vector<std::int64_t> reports;
    };
    auto listener = plat::New<Listener>();
    checker.OnLatency().AddListener(listener.Get(),
                                    [l = listener.Get()](std::int64_t value) { l->reports.push_back(value); });
    checker.Start();
    context.Run(t = 1.0);
    // Start sends nothing at once. The first ping is due one interval later, at 1.0.
    ASSERT_EQ(sent.size(), 1u);
    // A 120 ms round trip reports 60; a second echo of the same ping, and one of an unknown ping, are ignored.
    now += 120;
    // The echo returns the ping's own id and time stamp. The clock has moved on by 120, and half
    // of that, the way in one direction, is reported.
    checker.LatencyMessageReceived(sent[0]);
    checker.LatencyMessageReceived(sent[0]);
    checker.LatencyMessageReceived(LatencyCheckMessage{now, sent[0].id + 100});
    // Time stands still for this run, so no wait can end in it, and the single report has to come
    // from the first echo.
    context.Run(t = 1.0);
    EXPECT_EQ(listener->reports, (std::vector<std::int64_t>{60}));
    // No echo in time: -1.
    context.Run(t = 2.0);
    ASSERT_EQ(sent.size(), 2u);
    // The second ping left at 2.0, so its wait of 500 ms is over at 2.5.
    context.Run(t = 2.5);
    EXPECT_EQ(listener->reports, (std::vector<std::int64_t>{60, -1}));
    // Paused during a wait: no report, and no ping while paused.
    context.Run(t = 3.5);
    ASSERT_EQ(sent.size(), 3u);
    // The third ping is still waiting for its echo here.
    checker.Pause();
    context.Run(t = 3.6);
    // Far past both the wait and the next interval; neither may leave a trace while the checker is
    // paused.
    context.Run(t = 6.0);
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(listener->reports.size(), 2u);
    checker.Resume();
    context.Run(t = 7.0);
    // Just one ping follows the resume. Those that would have been due during the pause are not
    // made up for.
    EXPECT_EQ(sent.size(), 4u);
    // An echo from the future is ignored, and the wait ends with -1.
    checker.LatencyMessageReceived(LatencyCheckMessage{now + 5000, sent[3].id});
    // The fourth ping was sent by 7.0, so its wait is over by 7.5.
    context.Run(t = 7.6);
    EXPECT_EQ(listener->reports.back(), -1);
    checker.Stop();
    // Thirteen more intervals would fit before 20.0, so a ping that survived Stop would show.
    context.Run(t = 20.0);
    EXPECT_EQ(sent.size(), 4u);
    LatencyChecker::SetClock(nullptr);

    auto off = std::make_shared<WebsocketOptions>("ws://h/", "s", false, true, true, 0, 0);
    LatencyChecker silent([&sent](const LatencyCheckMessage& m) { sent.push_back(m); }, off, context);
    EXPECT_FALSE(silent.IsRunning());
}

// Counts what a session tells its user, and notes any call that comes once the user has let the service go.
struct SessionWatcher : plat::Object {
    // Connects and reconnects count the socket's own openings, while confirms and reconfirms count
    // the messages with which the server then accepts the player. A session is usable only after
    // the latter.
    int connects = 0, reconnects = 0, losses = 0, disconnects = 0, confirms = 0, reconfirms = 0, latencies = 0;
    std::vector<ChatLine> lines;
    // Milliseconds, or -1 for a ping whose echo did not come in time.
    std::vector<std::int64_t> latency;
    std::vector<ErrorMessage> errors;
    std::optional<DisconnectReason> reason;
    // Set by the test itself once Dispose has returned; from then on each call counts as one that
    // came too late.
    bool disposed = false;
    int afterDispose = 0;

    // Adds 0 before the service is let go and 1 afterwards.
    void Note() { afterDispose += disposed; }
    // Has to run before the service opens, or the first events pass unseen. The callbacks hold a
    // bare pointer to this object, so the caller keeps it alive for as long as the service may
    // call.
    void Watch(IWebsocketService& service) {
        service.OnConnect().AddListener(this, [this] { Note(), ++connects; });
        service.OnReconnect().AddListener(this, [this] { Note(), ++reconnects; });
        service.OnConnectionLost().AddListener(this, [this] { Note(), ++losses; });
        service.OnDisconnect().AddListener(this, [this](DisconnectReason r) { Note(), ++disconnects, reason = r; });
        service.OnLatency().AddListener(this, [this](std::int64_t value) { Note(), latency.push_back(value); });
        service.On<ChatLine>(this, [this](const ChatLine& line) { Note(), lines.push_back(line); });
        service.On<ErrorMessage>(this, [this](const ErrorMessage& error) { Note(), errors.push_back(error); });
        service.On<DidConnectMessage>(this, [this] { Note(), ++confirms; });
        service.On<DidReconnectMessage>(this, [this] { Note(), ++reconfirms; });
    }
};

// Runs a real backend and a real realtime server in this process and drives the client frame by
// frame. The servers work in real time while the client lives on the simulated clock `now`;
// RunUntil ties the two together.
class WebsocketSessionTest : public ::testing::Test {
  protected:
    // The data directory is switched before any service exists, so what a login stores lands in
    // this test's own folder. The process id and the test name keep parallel runs apart, and a
    // folder left by an earlier run is removed first.
    void SetUp() override {
        folder = fs::temp_directory_path() / fmt::format("websocket_{}_{}", ::getpid(),
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        plat::SetDataDirectory(folder);
        // Collects every log message for LogHas. The sink refers to this fixture and is therefore
        // removed in TearDown.
        sink = plat::AddLogSink([this](const plat::LogRecord& record) { logs.push_back(record.message); });
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
        server::ServerSettings settings;
        settings.passwordIterations = 1000;
        backend = std::make_unique<server::BackendServer>(":memory:", settings);
        // The system picks the port, so the address can only be put together after the start.
        int port = backend->Start();
        ASSERT_GT(port, 0);
        url = fmt::format("http://127.0.0.1:{}", port);
        // The realtime server has no accounts of its own: it asks the backend whose token it was
        // shown. The backend therefore has to be there for as long as this server accepts
        // openings.
        realtime = std::make_unique<server::RealtimeServer>(
            [this](const std::string& token) { return backend->PlayerOfToken(token); });
        realtimePort = realtime->Start();
        ASSERT_GT(realtimePort, 0);
        socketUrl = fmt::format("ws://127.0.0.1:{}/realtime", realtimePort);
        // Without the factories the registries find no serializer, and even the confirmation of a
        // session could not be read.
        RegisterFrameworkSerializers();

        using namespace network;
        auto vellumSettings = plat::New<VellumSettings>(ServerEnvironment::Prod, "harrowdel-cn-android", "5.1.1",
                                                        "harrowdel-local-secret", url, true, true);
        // One token provider is shared by the VellumService and the AuthenticationService; with
        // two separate ones, neither would see what the other holds.
        auto tokens = plat::New<AccessTokenProvider>();
        auto client = plat::New<Client>(plat::Ref<context::IRootCoroutineStarter>(starter),
                                        plat::New<SilentErrorHandler>(), plat::New<RequestCreator>());
        auto vellum = plat::New<VellumService>(vellumSettings, client, tokens);
        auto clock = plat::New<ServerTime>(plat::New<engine::EngineTime>());
        auto updater = plat::New<RemoteUpdaterService>(clock, vellum, vellumSettings);
        auth = plat::New<AuthenticationService>(vellum, vellumSettings,
                                                plat::New<AuthDataPersistor>(plat::New<UserDataPersistor>()),
                                                plat::New<DefaultExternalLoginServiceProvider>(),
                                                plat::New<DatabaseIdProvider>(), tokens, updater, nullptr);
        // The connector gets the authentication service because its Connect logs in first and
        // opens the socket with the token from that login.
        connector = plat::New<WebsocketConnector>(nullptr, auth);
        watcher = plat::New<SessionWatcher>();
    }
    void TearDown() override {
        // The client goes first, while the servers still run; stopping them under a live session
        // would set off its attempts to reconnect.
        if (connector && connector->Socket()) connector->Socket()->Dispose();
        connector = nullptr;
        // Stopped before the backend, which it calls to check tokens.
        realtime->Stop();
        backend->Stop();
        // Gives work still queued on the engine a chance to run while the log sink and the folder
        // exist.
        for (int i = 0; i < 3; ++i) engine->Frame();
        plat::RemoveLogSink(sink);
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }

    // Runs frames, 0.02 s of the engine's clock each, until `done` holds or the real time runs out.
    template <class F>
    bool RunUntil(F done, double realSeconds = 4.0) {
        // The limit is in real time because the servers are. Engine time runs much faster: 8 s
        // take 400 frames, about 0.2 s at the least, given the half millisecond slept in each.
        auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. Running out of time only returns false, and it is up to the caller to assert.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            Frames(1);
        }
        return true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Frame();
            // Moved after the frame, so the first frame still sees the starting value of 100.
            now += 0.02;
            // Lets the server threads work. Without the pause, engine time would race ahead of the
            // network and latency waits would end before an echo could arrive.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    // Takes the connector through login, opening and confirmation. The checks inside do not stop
    // the test, and the result may be null after a failure, so each caller asserts it.
    plat::Ref<IWebsocketService> ConfirmedSession() {
        auto promise = connector->Connect(
            socketUrl,
            plat::Callback<ConnectProgress>(watcher.Get(), [this](ConnectProgress p) { progress.push_back(p); }));
        EXPECT_EQ(connector->Connect(socketUrl, {}), promise) << "a second connect shares the first";
        // The service exists once the login is done; its listeners go on before it opens.
        EXPECT_TRUE(RunUntil([&] { return connector->Socket() || !promise->IsPending(); }));
        if (connector->Socket()) watcher->Watch(*connector->Socket());
        // An open socket is not enough. The promise stays pending until the server's confirmation
        // has been read.
        EXPECT_TRUE(RunUntil([&] { return !promise->IsPending(); })) << "no confirmation came";
        EXPECT_TRUE(promise->IsResolved()) << promise->Failure().What();
        return connector->Socket();
    }
    bool LogHas(const std::string& text) const {
        for (const std::string& line : logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    int sink = 0;
    std::vector<std::string> logs;
    // The engine's clock in seconds, moved only by Frames.
    double now = 100.0;
    // Declared ahead of the servers and the object references below, so it is destroyed after
    // them.
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<context::CoroutineStarter> starter;
    std::unique_ptr<server::BackendServer> backend;
    std::unique_ptr<server::RealtimeServer> realtime;
    // Kept so that a restarted server can listen where it did before; socketUrl holds this number.
    int realtimePort = 0;
    std::string url;
    std::string socketUrl;
    plat::Ref<network::AuthenticationService> auth;
    plat::Ref<WebsocketConnector> connector;
    plat::Ref<SessionWatcher> watcher;
    std::vector<ConnectProgress> progress;
};

TEST_F(WebsocketSessionTest, ASessionIsConfirmedExchangesTypedMessagesAndReportsLatency) {
    plat::Ref<IWebsocketService> service = ConfirmedSession();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->Connected());
    EXPECT_EQ(watcher->confirms, 1);
    EXPECT_EQ(watcher->connects, 1);
    // The confirmation adds no third step: it is reported by the promise alone.
    EXPECT_EQ(progress, (std::vector<ConnectProgress>{ConnectProgress::Connecting, ConnectProgress::WaitingForPlayer}));
    EXPECT_TRUE(connector->OnConnection()->IsResolved());
    ASSERT_EQ(realtime->AcceptedSessions().size(), 1u);
    // The id the server read from the opening is the one the client made up for this session.
    EXPECT_EQ(realtime->AcceptedSessions()[0], connector->Options()->Session());
    // The length of a UUID written with its hyphens.
    EXPECT_EQ(connector->Options()->Session().size(), 36u);
    ASSERT_TRUE(connector->Options()->CurrentAffinityCookie()) << "the server's affinity cookie is kept";

    // Client to server and back, in order; then a message the server starts.
    for (int i = 1; i <= 3; ++i) service->Emit(ChatLine{fmt::format("line {}", i), i});
    ASSERT_TRUE(RunUntil([&] { return watcher->lines.size() == 3; }));
    // The server echoes each line, and the third one arriving last shows that order is kept in
    // both directions.
    EXPECT_EQ(watcher->lines[2].text, "line 3");
    realtime->SendToAll(FrameOf(30, R"({"text":"from the server","seq":99})"));
    ASSERT_TRUE(RunUntil([&] { return watcher->lines.size() == 4; }));
    EXPECT_EQ(watcher->lines[3].seq, 99);

    // The first ping leaves 8 s after the opening; the loopback echo comes back within a frame or two.
    ASSERT_TRUE(RunUntil([&] { return watcher->latency.size() >= 2; }, 5.0));
    // A value of -1 here would mean that an echo on loopback took longer than the allowed wait.
    for (std::int64_t value : watcher->latency) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 1000);
    }
    std::vector<std::uint8_t> received = realtime->ReceivedTypes();
    EXPECT_GE(std::count(received.begin(), received.end(), 13), 2);
    EXPECT_EQ(watcher->afterDispose, 0);
}

TEST_F(WebsocketSessionTest, ACutConnectionAndARestartedServerReconnectWithTheSameSession) {
    plat::Ref<IWebsocketService> service = ConfirmedSession();
    ASSERT_TRUE(service);
    // Copied now, to show later that the id stays the same over both reconnects.
    std::string session = connector->Options()->Session();

    realtime->DropConnections();
    // The server's second confirmation comes last, after the loss and the reopening, so the counts
    // below are settled once it is in.
    ASSERT_TRUE(RunUntil([&] { return watcher->reconfirms == 1; }));
    EXPECT_EQ(watcher->losses, 1);
    EXPECT_EQ(watcher->reconnects, 1);
    EXPECT_EQ(watcher->connects, 1) << "a reopening is a reconnect";
    // The server adds an entry for each opening it accepts: index 0 is the first connection, index
    // 1 the reopening.
    ASSERT_EQ(realtime->AcceptedSessions().size(), 2u);
    EXPECT_EQ(realtime->AcceptedSessions()[1], session);
    EXPECT_NE(realtime->AcceptedCookies()[1].find("ARRAffinity="), std::string::npos)
        << "the reopening carries the affinity cookie";
    service->Emit(ChatLine{"after the cut", 1});
    ASSERT_TRUE(RunUntil([&] { return watcher->lines.size() == 1; }));

    // The server goes away; the attempts back off and the session comes back once it listens again.
    realtime->Stop();
    // One loss was counted before and the stop adds a second. The third can only come from an
    // attempt to reopen that failed, so the client is known to be retrying by then.
    ASSERT_TRUE(RunUntil([&] { return watcher->losses >= 3; }));
    EXPECT_FALSE(service->Connected());
    // It has to be the same port, because the client goes on trying the address it was given.
    ASSERT_EQ(realtime->Start("127.0.0.1", realtimePort), realtimePort);
    ASSERT_TRUE(RunUntil([&] { return watcher->reconfirms == 2; }, 5.0));
    EXPECT_EQ(realtime->AcceptedSessions().back(), session);
    EXPECT_TRUE(service->Connected());
    // A lost connection is not the end of the session as long as the client goes on reopening it.
    EXPECT_EQ(watcher->disconnects, 0);
}

TEST_F(WebsocketSessionTest, CloseAbortsAnOpeningThatThePeerNeverAnswers) {
    // A peer that takes the connection and never answers the opening.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes the system choose a free one; getsockname reads it back
    // below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Nothing ever calls accept. The system completes the TCP connection for a listening socket by
    // itself, so the client gets through and then waits for an answer to its opening request.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    // The port in the address structure is in network byte order and has to be turned round before
    // it is printed.
    auto options = std::make_shared<WebsocketOptions>(fmt::format("ws://127.0.0.1:{}/", ntohs(address.sin_port)), "s");
    auto socket = plat::New<ReconnectingWebsocket>(options, std::string("token"));
    std::vector<DisconnectReason> reasons;
    socket->OnDisconnect().AddListener(watcher.Get(), [&](DisconnectReason r) { reasons.push_back(r); });
    auto session = socket->Connect();
    // The second call gets a failed promise of its own. The first one, `session`, goes on
    // undisturbed.
    EXPECT_TRUE(socket->Connect()->IsFailed()) << "Cannot connect twice!";
    Frames(10);
    EXPECT_EQ(socket->State(), ClientSocketState::Connecting);
    // The outer status says Reconnecting even during the very first opening; the state checked
    // above belongs to the socket underneath.
    EXPECT_EQ(socket->ConnectionStatus(), GameWebsocketConnectionStatus::Reconnecting);
    socket->Close();
    // Close only asks for the end. The status is Closing at once, and Closed follows within the
    // next frames.
    EXPECT_EQ(socket->ConnectionStatus(), GameWebsocketConnectionStatus::Closing);
    Frames(3);
    EXPECT_EQ(socket->ConnectionStatus(), GameWebsocketConnectionStatus::Closed);
    // No connection had been made, so the reason is the client's request. Closing an open session
    // gives Connection instead, as OpeningsCarryTheSessionsHeaders shows.
    EXPECT_EQ(reasons, (std::vector<DisconnectReason>{DisconnectReason::ClientRequested}));
    // An end the client asked for resolves the promise; it does not count as a failure.
    EXPECT_TRUE(session->IsResolved());
    EXPECT_EQ(socket->State(), ClientSocketState::Closed);
    socket->Dispose();
    ::close(listener);
}

TEST_F(WebsocketSessionTest, ASessionEndedBeforeItsConfirmationFailsTheConnect) {
    // Cancelled while the login runs: the login's success then opens nothing.
    auto cancelled = connector->Connect(socketUrl, {});
    connector->Disconnect();
    // No frame has run since Connect, so the promise has to fail inside Disconnect itself.
    ASSERT_TRUE(cancelled->IsFailed());
    EXPECT_EQ(cancelled->Failure().What(), "Use cancelled connection before connected");
    EXPECT_EQ(cancelled->Failure().As<GameWebsocketException>()->ConnectionStatus,
              GameWebsocketConnectionStatus::Closed);
    // One second of engine time, in which the login can finish and would open a socket if the
    // cancellation had been forgotten.
    Frames(50);
    EXPECT_FALSE(connector->Socket());
    EXPECT_TRUE(realtime->AcceptedSessions().empty());

    // Opened, but the server says nothing before the session ends.
    realtime->SetStalled(true);
    auto pending = connector->Connect(socketUrl, {});
    ASSERT_TRUE(RunUntil([&] { return realtime->AcceptedSessions().size() == 1; }));
    // The server notes an opening before the client has handled the answer to it, so both sides
    // are waited for in turn.
    ASSERT_TRUE(RunUntil([&] { return connector->Socket() && connector->Socket()->Connected(); }));
    // The socket is open, but no confirmation has come, and only that resolves the connect.
    EXPECT_TRUE(pending->IsPending());
    connector->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !pending->IsPending(); }));
    ASSERT_TRUE(pending->IsFailed());
    EXPECT_TRUE(pending->Failure().Is<GameWebsocketException>());
    // The connector lets go of the ended service, which leaves room for a new one.
    EXPECT_FALSE(connector->Socket());
    realtime->SetStalled(false);

    // The next connect logs in again, under a new session id.
    std::string first = realtime->AcceptedSessions()[0];
    // Uses the same connector, so neither the cancelled nor the failed connect may leave it stuck.
    ASSERT_TRUE(ConfirmedSession());
    EXPECT_NE(connector->Options()->Session(), first);
}

TEST_F(WebsocketSessionTest, GarbageAndOversizedMessagesAreDroppedAndTheSessionGoesOn) {
    plat::Ref<IWebsocketService> service = ConfirmedSession();
    ASSERT_TRUE(service);
    struct Case {
        const char* what;
        std::function<void()> send;
        // Part of the log message the case must leave.
        const char* logged;  // null: dropped without a word
    };
    // The sizes follow from the frame layout. A payload of 5000 bytes plus the header gives the
    // 5003 in the log, and 0x40 announces 64 bytes where one follows.
    std::vector<Case> cases = {
        {"a message over the limit", [&] { realtime->SendToAll(FrameOf(30, std::string(5000, 'x'))); },
         "Dropped a received message of 5003 bytes"},
        {"a length past the end", [&] { realtime->SendToAll({30, 0x40, 0x00, '{'}); },
         "Error when deserializing the received message"},
        {"a payload that is not the message", [&] { realtime->SendToAll(FrameOf(30, "[1,2")); },
         "Error when deserializing the received message"},
        {"a type byte nobody listens to", [&] { realtime->SendToAll(FrameOf(77, "{}")); }, nullptr},
        {"an empty message", [&] { realtime->SendToAll({}); }, nullptr},
        {"a text message", [&] { realtime->SendTextToAll(R"({"text":"as text","seq":5})"); }, nullptr},
    };
    int seq = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a message logged by the one before cannot stand in for this
        // one's.
        logs.clear();
        c.send();
        // A good message sent right behind the bad one. One connection keeps its order, so when
        // this arrives the bad one has been dealt with, and its absence is a result, not a delay.
        realtime->SendToAll(FrameOf(30, fmt::format(R"({{"text":"after","seq":{}}})", ++seq)));
        ASSERT_TRUE(RunUntil([&] { return !watcher->lines.empty() && watcher->lines.back().seq == seq; }));
        // One good message is sent per case, so the count of lines equals `seq` unless a bad one
        // got through.
        EXPECT_EQ(watcher->lines.size(), static_cast<std::size_t>(seq)) << "only the good message arrived";
        if (c.logged) EXPECT_TRUE(LogHas(c.logged));
        // The text after the check is evaluated only when it fails, so front() is not reached on
        // an empty log.
        if (!c.logged) EXPECT_TRUE(logs.empty()) << logs.front();
        EXPECT_EQ(watcher->losses, 0);
    }
    // A message too long for one block is not sent at all, and the session goes on.
    std::size_t receivedBefore = realtime->ReceivedTypes().size();
    logs.clear();
    service->Emit(ChatLine{std::string(3000, 'y'), 100});
    service->Emit(ChatLine{"short", 101});
    // The echo of the short message shows that the long one, emitted before it, would have reached
    // the server by now.
    ASSERT_TRUE(RunUntil([&] { return watcher->lines.back().seq == 101; }));
    // Two messages were emitted and one arrived, so not even a cut-off piece of the long one went
    // out.
    EXPECT_EQ(realtime->ReceivedTypes().size(), receivedBefore + 1);
    EXPECT_TRUE(LogHas("Could not send a ChatLine"));

    // Bytes that are no WebSocket frame end the connection; the session reconnects.
    realtime->SendRawToAll({0xFF, 0xFF, 0xFF, 0xFF});
    // A first byte of 0xFF sets all reserved bits and an undefined opcode. The client cannot tell
    // where the next frame starts, so dropping one message is not enough and the connection has to
    // go.
    ASSERT_TRUE(RunUntil([&] { return watcher->reconfirms == 1; }));
    EXPECT_EQ(watcher->losses, 1);
    // The errors above were provoked on purpose and must not stay in the count for later.
    plat::ResetErrorCount();
}

// The game's messages from the realtime channel met by broken JSON and hostile text: a broken one is dropped with an
// error and the next good one still arrives; hostile text arrives as it was sent.
TEST_F(WebsocketSessionTest, BrokenAndHostileMessagesAreDroppedOrArriveAsSent) {
    plat::Ref<IWebsocketService> service = ConfirmedSession();
    ASSERT_TRUE(service);
    // The seed is fixed, so a case named by the trace can be met again in the next run.
    harrowdel::testing::BadInputCorpus corpus(44);
    std::vector<harrowdel::testing::BadInput> all;
    // Long texts are left out, so that what is tested is the content and not the size limit, which
    // has its own case in the test above.
    for (const auto& bad : corpus.BrokenJson(nlohmann::json{{"text", "hello"}, {"seq", 1}}, 40))
        if (bad.text.size() < 2000) all.push_back(bad);
    // The text has to be valid UTF-8, because dump throws on anything else. Its limit is lower
    // than the one for broken JSON since escaping makes the text longer. The seq of -1 keeps these
    // messages apart from the good ones, which count up from 1.
    for (const auto& hostile : corpus.HostileStrings(20))
        if (hostile.text.size() < 1000 && harrowdel::testing::BadInputCorpus::IsUtf8(hostile.text))
            all.push_back(
                {"hostile text, " + hostile.kind, nlohmann::json{{"text", hostile.text}, {"seq", -1}}.dump()});
    int seq = 0;
    for (const auto& bad : all) {
        SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
        // Counted anew for each case, because the lines of earlier ones stay in the list.
        const std::size_t before = watcher->lines.size();
        realtime->SendToAll(FrameOf(30, bad.text));
        realtime->SendToAll(FrameOf(30, fmt::format(R"({{"text":"after","seq":{}}})", ++seq)));
        ASSERT_TRUE(RunUntil([&] { return !watcher->lines.empty() && watcher->lines.back().seq == seq; }));
        // Hostile text sits in well-formed JSON and has to arrive: one line for it and one for the
        // good message behind it.
        if (bad.kind.starts_with("hostile text")) {
            ASSERT_EQ(watcher->lines.size(), before + 2);
            // The expected text is parsed from the JSON that was sent, so it is compared after
            // unescaping.
            EXPECT_EQ(watcher->lines[before].text, nlohmann::json::parse(bad.text)["text"].get<std::string>());
        }
        EXPECT_EQ(watcher->losses, 0) << "the session goes on";
    }
    plat::ResetErrorCount();
}

TEST_F(WebsocketSessionTest, AStalledPeerReportsNoLatencyUntilTheSessionReconnects) {
    plat::Ref<IWebsocketService> service = ConfirmedSession();
    ASSERT_TRUE(service);
    // A good latency first, so that the -1 waited for below is known to come from the stall.
    ASSERT_TRUE(RunUntil([&] { return !watcher->latency.empty(); }, 5.0));
    EXPECT_GE(watcher->latency.back(), 0);

    realtime->SetStalled(true);
    service->Emit(ChatLine{"into the void", 1});
    ASSERT_TRUE(RunUntil([&] { return watcher->latency.back() == -1; }, 5.0));
    EXPECT_TRUE(watcher->lines.empty());
    EXPECT_TRUE(service->Connected()) << "the socket only reports; its user decides";

    // The user judges the link bad; the new connection is confirmed once the server answers again.
    service->NotifyOfNoLatencyMessageReceived();
    // Lifted only after the client was told to give up the link, so the confirmation has to belong
    // to the new connection.
    realtime->SetStalled(false);
    ASSERT_TRUE(RunUntil([&] { return watcher->reconfirms == 1; }));
    // Taken after the second confirmation, so the next value was measured on the new connection.
    std::size_t before = watcher->latency.size();
    ASSERT_TRUE(RunUntil([&] { return watcher->latency.size() > before; }, 5.0));
    EXPECT_GE(watcher->latency.back(), 0);
}

TEST_F(WebsocketSessionTest, OpeningsCarryTheSessionsHeaders) {
    // Without a token, neither header is sent: the server refuses the opening.
    auto anonymous = plat::New<ReconnectingWebsocket>(std::make_shared<WebsocketOptions>(socketUrl, "s"), std::nullopt);
    anonymous->Connect();
    // The refusal is read from the server's side, where it shows that the opening arrived and was
    // turned down.
    ASSERT_TRUE(RunUntil([&] { return realtime->RefusedOpenings() == 1; }));
    // Ends its attempts to reopen, which would otherwise run on beside the next socket.
    anonymous->Dispose();

    // With one, and Ssl asking for the "Tls" subprotocol.
    auto login = auth->Login();
    ASSERT_TRUE(RunUntil([&] { return !login->IsPending(); }));
    ASSERT_TRUE(login->IsResolved());
    auto options = std::make_shared<WebsocketOptions>(socketUrl, "abc", true, true, true, 5000, 3000);
    // The first element of the login's result is the token. Here it is handed to the socket
    // directly, without a connector.
    auto socket = plat::New<ReconnectingWebsocket>(options, std::get<0>(login->Result()));
    int opened = 0;
    socket->OnConnect().AddListener(watcher.Get(), [&] { ++opened; });
    socket->Connect();
    ASSERT_TRUE(RunUntil([&] { return opened == 1; }));
    EXPECT_EQ(realtime->AcceptedSessions(), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(realtime->AcceptedSubprotocols(), (std::vector<std::string>{"Tls"}));
    EXPECT_GT(Websocket2::LastId(), 1);

    // Close on an open session: lost, then ended with Connection.
    std::vector<DisconnectReason> reasons;
    int lost = 0;
    socket->OnConnectionLost().AddListener(watcher.Get(), [&] { ++lost; });
    // Both listeners are added after the opening, so they count only what Close brings about.
    socket->OnDisconnect().AddListener(watcher.Get(), [&](DisconnectReason r) { reasons.push_back(r); });
    socket->Close();
    ASSERT_TRUE(RunUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(reasons, (std::vector<DisconnectReason>{DisconnectReason::Connection}));
    EXPECT_EQ(socket->ConnectionStatus(), GameWebsocketConnectionStatus::Closed);
    socket->Dispose();
}

using plat::testing::WriteSelfSignedCertificate;

TEST_F(WebsocketSessionTest, AnOpeningOverTlsNeedsAServerThatProvesWhoItIs) {
    fs::create_directories(folder);
    WriteSelfSignedCertificate(folder / "cert.pem", folder / "key.pem");
    httplib::SSLServer secure((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    // False when the certificate or its key could not be loaded.
    ASSERT_TRUE(secure.is_valid());
    // The handler runs on a thread of the server, so `seen` is shared with the test and guarded by
    // this.
    std::mutex mutex;
    std::vector<std::string> seen;
    // Answers the opening as a WebSocket server would, and then says nothing.
    secure.Get("/realtime", [&](const httplib::Request& request, httplib::Response& response) {
        // The WebSocket standard asks for the client's key followed by this fixed text, hashed
        // with SHA-1 and written in Base64. A client refuses an answer with any other value. The
        // 20-byte digest becomes 28 characters, which fit in the zeroed 64 with an end mark.
        std::string accept = request.get_header_value("Sec-WebSocket-Key") + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(accept.data()), accept.size(), digest);
        unsigned char encoded[64] = {};
        EVP_EncodeBlock(encoded, digest, sizeof(digest));
        response.status = 101;
        response.set_header("Upgrade", "websocket");
        response.set_header("Connection", "Upgrade");
        response.set_header("Sec-WebSocket-Accept", reinterpret_cast<const char*>(encoded));
        std::lock_guard lock(mutex);
        seen.push_back(request.get_header_value("Authorization") + " " + request.get_header_value("X-Session"));
    });
    // Bound before the thread starts, because the port is needed for the address below.
    int securePort = secure.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { secure.listen_after_bind(); });
    auto options = std::make_shared<WebsocketOptions>(fmt::format("wss://127.0.0.1:{}/realtime", securePort), "s1");

    // The strict round goes first: `seen` is still empty then, so a single request getting through
    // would show.
    for (bool verify : {true, false}) {
        SCOPED_TRACE(verify);
        // The same options serve both rounds, so the flag has to be in place before the socket of
        // the round connects.
        options->VerifyCertificates = verify;
        auto socket = plat::New<Websocket2>(options, std::string("tok"));
        int opened = 0;
        socket->OnConnect().AddListener(watcher.Get(), [&] { ++opened; });
        auto done = socket->Connect();
        // Ends on either outcome, the opening or the settled promise, since the strict round never
        // opens.
        ASSERT_TRUE(RunUntil([&] { return opened == 1 || !done->IsPending(); }));
        std::lock_guard lock(mutex);
        if (verify) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(socket->State(), ClientSocketState::Aborted);
            EXPECT_TRUE(seen.empty()) << "nothing is sent before the server is trusted";
        } else {
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(seen, (std::vector<std::string>{"Bearer tok s1"}));
        }
        socket->Dispose();
    }
    // Makes listen_after_bind return, without which the join would wait forever. The thread has to
    // end before the mutex and the list its handler uses go out of scope.
    secure.stop();
    serving.join();
}

TEST_F(WebsocketSessionTest, APeerKilledAtRandomMomentsLeavesNothingRunningAfterDispose) {
    std::uint32_t seed = std::random_device{}();
    // The seed differs in every run; a failure prints it, so the same choices can be made again.
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    auto login = auth->Login();
    ASSERT_TRUE(RunUntil([&] { return !login->IsPending(); }));
    std::string token = std::get<0>(login->Result());
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // A new watcher for each round, because its `disposed` mark holds for one service only.
        auto watch = plat::New<SessionWatcher>();
        // Built without the connector, so each round controls the end of its service itself. With
        // 100 ms between pings, one is due about every five frames, and the wait of 50 ms is over
        // within three, so cuts often fall into a running ping.
        auto service = plat::New<GameWebsocketService>(
            std::make_shared<WebsocketOptions>(socketUrl, fmt::format("s{}", round), false, true, true, 100, 50),
            token);
        watch->Watch(*service);
        service->Connect();
        for (int step = 0; step < 4; ++step) {
            // Between 0 and 11 frames, so a step may also strike before the client has had a
            // single frame to react.
            Frames(static_cast<int>(random() % 12));
            switch (random() % 6) {
                case 0:
                    realtime->DropConnections();
                    break;
                case 1:
                    realtime->Stop();
                    realtime->Start("127.0.0.1", realtimePort);
                    break;
                case 2:
                    // The start of a binary frame whose length field of 127 says that eight more
                    // bytes hold the real length. All of them are 0xFF, a value beyond what the
                    // standard allows, and a client must neither reserve nor wait for that much.
                    realtime->SendRawToAll({0x82, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
                    break;
                case 3:
                    service->Emit(ChatLine{"x", step});
                    break;
                case 4:
                    // May leave the server stalled for the following steps and beyond the end of
                    // the round, which is why it is lifted again below.
                    realtime->SetStalled(random() % 2 == 0);
                    break;
                default:
                    service->LoseConnection(random() % 2 == 0);
                    break;
            }
        }
        Frames(static_cast<int>(random() % 5));
        service->Dispose();
        // Marked after Dispose has returned, so calls made from within it are not held against the
        // service.
        watch->disposed = true;
        // A stalled server would hide a connection that was left open. Answering again, it reaches
        // any such client with the late message.
        realtime->SetStalled(false);
        realtime->SendToAll(FrameOf(30, R"({"text":"late","seq":1})"));
        // 0.6 s of engine time, room for about six pings had the latency check survived.
        Frames(30);
        EXPECT_EQ(watch->afterDispose, 0);
        // Holds whatever state the random steps left the service in: connecting, open, lost or
        // waiting to try again.
        EXPECT_EQ(service->ConnectionStatus(), GameWebsocketConnectionStatus::Closed);
    }
    plat::ResetErrorCount();
}

}  // namespace
}  // namespace kestrel::websocket
