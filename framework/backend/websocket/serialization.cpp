/*
 * Keeps the message serializers and turns received frames into typed messages. Frames arrive
 * through the socket's own OnMessage event at ReceiveFrame, which copies them into a pooled buffer
 * and offers it to the emitters whose type byte equals the frame's first byte. Serializers enter
 * the registry by direct registration or, when a type is first asked for, from the process-wide
 * factory map.
 */
#include "framework/backend/websocket/serialization.h"

#include "platform/core/reflect.h"

namespace kestrel::websocket {

PLAT_RECORD(LatencyCheckMessage, timestamp, id);
PLAT_RECORD(ErrorMessage, code, message);

// The map is built on the first call, so registrations made during static initialisation find it
// ready.
std::map<std::type_index, std::any>& WebsocketSerializerTypeRegistry::Factories() {
    static std::map<std::type_index, std::any> factories;
    return factories;
}

void WebsocketSerializerRegistry::Register(std::type_index type, std::uint8_t typeByte,
                                           std::shared_ptr<IWebsocketSerializer> serializer) {
    if (senders_.contains(type)) throw std::invalid_argument("An item with the same key has already been added.");
    senders_[type] = serializer;
    // SerializeSync starts a frame with this byte; a LatencyCheckMessage goes out beginning with
    // 13.
    serializer->SetTypeByte(typeByte);
    if (receivers_.contains(typeByte)) throw std::invalid_argument("An item with the same key has already been added.");
    receivers_[typeByte] = std::move(serializer);
}

void WebsocketSerializerRegistry::Dispose() {
    // A registered serializer sits in both maps, so its Dispose runs twice and has to tolerate
    // that.
    for (auto& [type, serializer] : senders_) serializer->Dispose();
    for (auto& [typeByte, serializer] : receivers_) serializer->Dispose();
    senders_.clear();
    receivers_.clear();
}

SerializingWebsocket::SerializingWebsocket(OptionsPtr options, std::optional<std::string> accessToken)
    : ReconnectingWebsocket(std::move(options), std::move(accessToken)) {
    OnMessage().AddListener(this, &SerializingWebsocket::ReceiveFrame);
}

void SerializingWebsocket::ReceiveFrame(const MessagePtr& frame) {
    // An empty frame has no type byte to read at index 0.
    if (!frame || frame->empty()) return;
    ReceiveBufferPtr buffer = buffers_.GetReceiveBuffer();
    try {
        buffer->WriteBytes(*frame);
    } catch (const std::exception& e) {
        debug::Log::Error(std::string("Error when deserializing the received message: ") + e.what());
        debug::Log::Exception(e);
        buffers_.Release(std::move(buffer));
        return;
    }
    std::uint8_t type = (*frame)[0];
    // A listener may clear the listeners while the frame is handed out; the emitters bound now all see it.
    std::vector<plat::Ref<IEmitter>> bound = bound_;
    for (plat::Ref<IEmitter>& emitter : bound)
        if (emitter->TypeByte() == type) emitter->OnMessage(*buffer);
    buffers_.Release(std::move(buffer));
}

void SerializingWebsocket::ClearAllListeners() {
    ReconnectingWebsocket::ClearAllListeners();
    bound_.clear();
    for (auto& [type, emitter] : emitters_) emitter->ClearListeners();
}

}  // namespace kestrel::websocket
