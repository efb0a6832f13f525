// Typed messages over the realtime socket: serializers that write a message into a frame and read it back, the
// registries that find a message type's serializer, and SerializingWebsocket, which sends typed messages and hands
// the received ones to listeners registered per message type.
//
// A message class declares its type byte as `static constexpr std::uint8_t MessageType`; a class without one cannot
// be registered.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/backend/websocket/reconnecting_websocket.h"
#include "framework/core/log.h"
#include "platform/core/type_name.h"
#include "platform/doc/json.h"

namespace kestrel::websocket {

// The framework's own messages.
struct DidConnectMessage {
    static constexpr std::uint8_t MessageType = 10;
};
struct DidReconnectMessage {
    static constexpr std::uint8_t MessageType = 11;
};
struct LatencyCheckMessage {
    static constexpr std::uint8_t MessageType = 13;
    std::uint64_t timestamp = 0;
    std::uint32_t id = 0;
};
struct ErrorMessage {
    static constexpr std::uint8_t MessageType = 20;
    std::uint16_t code = 0;
    std::string message;
};

template <class T>
std::string MessageTypeName() {
    return std::string(plat::ShortTypeName(typeid(T)));
}

// The type byte of a message class; fails for a class that declares none.
template <class T>
std::uint8_t GetMessageType() {
    if constexpr (requires { T::MessageType; }) {
        return static_cast<std::uint8_t>(T::MessageType);
    } else {
        throw std::invalid_argument("Invalid Message of type: " + MessageTypeName<T>() +
                                    ". Are you missing GameMessage attribute?");
    }
}

class IWebsocketReceiver {
  public:
    virtual ~IWebsocketReceiver() = default;
    virtual std::uint8_t TypeByte() const = 0;
    virtual void SetTypeByte(std::uint8_t typeByte) = 0;
    // Reads a message and hands it to the serializer's own listeners.
    virtual void Receive(WebsocketReceiveBuffer& buffer) = 0;
    virtual void Dispose() = 0;
};

class IWebsocketSender {
  public:
    virtual ~IWebsocketSender() = default;
};

class IWebsocketSerializer : public IWebsocketReceiver, public IWebsocketSender {
  public:
    virtual std::any DeserializeObject(WebsocketReceiveBuffer& buffer) = 0;
};

template <class T>
class IWebsocketSerializerOf : public IWebsocketSerializer {
  public:
    virtual plat::Event<const T&>& OnReceive() = 0;
    virtual T DeserializeSync(WebsocketReceiveBuffer& buffer) = 0;
    // Writes the whole frame; gives the payload's length. A null message fails.
    virtual int SerializeSync(const T* message, WebsocketSendBuffer& buffer) = 0;
};

template <class T>
class AbstractWebsocketSerializer : public IWebsocketSerializerOf<T> {
  public:
    plat::Event<const T&>& OnReceive() override { return onReceive_; }
    T DeserializeSync(WebsocketReceiveBuffer& buffer) override {
        std::uint8_t typeByte = buffer.ReadByte();
        std::uint16_t length = buffer.ReadUInt16();
        return Deserialize(buffer, length, typeByte);
    }
    int SerializeSync(const T* message, WebsocketSendBuffer& buffer) override {
        if (!message) throw std::invalid_argument("Trying to send a null packet through web socket");
        buffer.Write(typeByte_);
        return Serialize(*message, buffer);
    }
    std::any DeserializeObject(WebsocketReceiveBuffer& buffer) override { return DeserializeSync(buffer); }
    std::uint8_t TypeByte() const override { return typeByte_; }
    void SetTypeByte(std::uint8_t typeByte) override { typeByte_ = typeByte; }
    void Receive(WebsocketReceiveBuffer& buffer) override {
        T message = DeserializeSync(buffer);
        onReceive_.Dispatch(message);
    }
    void Dispose() override { onReceive_.RemoveAllListeners(); }

  protected:
    virtual T Deserialize(WebsocketReceiveBuffer& buffer, int length, std::uint8_t typeByte) = 0;
    // Writes the length field and the payload; gives the payload's length.
    virtual int Serialize(const T& message, WebsocketSendBuffer& buffer) = 0;

  private:
    plat::Event<const T&> onReceive_;
    std::uint8_t typeByte_ = 0;
};

// The payload is the message's JSON text in UTF-8.
template <class T>
class JSONWebsocketSerializer : public AbstractWebsocketSerializer<T> {
  protected:
    T Deserialize(WebsocketReceiveBuffer& buffer, int length, std::uint8_t) override {
        std::vector<std::uint8_t> bytes = buffer.ReadBytes(static_cast<std::size_t>(length));
        T message{};
        plat::FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), message);
        return message;
    }
    int Serialize(const T& message, WebsocketSendBuffer& buffer) override {
        std::string text = plat::ToJson(message);
        buffer.WritePacketSize(static_cast<int>(text.size()));
        buffer.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return static_cast<int>(text.size());
    }
};

template <class T>
using SerializerPtr = std::shared_ptr<IWebsocketSerializerOf<T>>;
template <class T>
using SerializerFactory = std::function<SerializerPtr<T>()>;

// The factories of the process, by message type; filled before sockets are used.
class WebsocketSerializerTypeRegistry {
  public:
    template <class T>
    static void Register(SerializerFactory<T> factory) {
        Factories()[typeid(T)] = std::move(factory);
    }
    template <class T>
    static SerializerPtr<T> GetSerializerInstance() {
        auto it = Factories().find(typeid(T));
        if (it == Factories().end()) return nullptr;
        return std::any_cast<const SerializerFactory<T>&>(it->second)();
    }
    static void Clear() { Factories().clear(); }

  private:
    static std::map<std::type_index, std::any>& Factories();
};

// The serializers of one socket, by message type and by type byte.
class WebsocketSerializerRegistry {
  public:
    template <class T>
    void Register(SerializerPtr<T> serializer) {
        Register(typeid(T), GetMessageType<T>(), std::move(serializer));
    }
    template <class T>
    SerializerPtr<T> Get() {
        auto it = senders_.find(typeid(T));
        if (it != senders_.end()) {
            auto typed = std::dynamic_pointer_cast<IWebsocketSerializerOf<T>>(it->second);
            if (!typed) throw std::bad_cast();
            return typed;
        }
        SerializerPtr<T> imported = WebsocketSerializerTypeRegistry::GetSerializerInstance<T>();
        if (imported) Register<T>(imported);
        return imported;
    }
    std::shared_ptr<IWebsocketSerializer> Get(std::uint8_t typeByte) const {
        auto it = receivers_.find(typeByte);
        return it == receivers_.end() ? nullptr : it->second;
    }
    void Dispose();

  private:
    // Duplicates fail as a map's duplicate key does.
    void Register(std::type_index type, std::uint8_t typeByte, std::shared_ptr<IWebsocketSerializer> serializer);

    std::map<std::type_index, std::shared_ptr<IWebsocketSerializer>> senders_;
    std::map<std::uint8_t, std::shared_ptr<IWebsocketSerializer>> receivers_;
};

class IEmitter {
  public:
    virtual ~IEmitter() = default;
    virtual void Emit(const std::any& message) = 0;
    virtual void ClearListeners() = 0;
    virtual std::uint8_t TypeByte() const = 0;
    // Reads the frame in `buffer` from its start and hands the message to the listeners.
    virtual void OnMessage(WebsocketReceiveBuffer& buffer) = 0;
};

template <class T>
class Emitter : public plat::Object, public IEmitter {
  public:
    explicit Emitter(SerializerPtr<T> serializer) : ser(std::move(serializer)) {}

    void Emit(const std::any& message) override {
        if (const T* typed = std::any_cast<T>(&message)) {
            On.Dispatch(*typed);
            return;
        }
        debug::Log::ErrorFormat("[Emitter.Emit] Unable to cast from {} to {}", message.type().name(),
                                MessageTypeName<T>());
    }
    void ClearListeners() override { On.RemoveAllListeners(); }
    std::uint8_t TypeByte() const override { return ser->TypeByte(); }
    void OnMessage(WebsocketReceiveBuffer& buffer) override {
        std::any result;
        try {
            buffer.Reset();
            result = ser->DeserializeObject(buffer);
        } catch (const std::exception& e) {
            debug::Log::Error(std::string("Error when deserializing the received message: ") + e.what());
            debug::Log::Exception(e);
            return;
        }
        const T* typed = std::any_cast<T>(&result);
        if (!typed) {
            debug::Log::ErrorFormat("[Emitter.OnMessage] Unable to cast from {} to {}", result.type().name(),
                                    MessageTypeName<T>());
            return;
        }
        On.Dispatch(*typed);
    }

    plat::Event<const T&> On;
    SerializerPtr<T> ser;
};

// What a serializing socket adds that can be called through an interface; its typed operations (Register, Emit, On
// and Off) are templates of the class.
class ISerializingWebsocket : public virtual IReconnectingWebsocket {
  public:
    // Removes every listener of the session's events and of every message type.
    virtual void ClearAllListeners() = 0;
};

class SerializingWebsocket : public ReconnectingWebsocket, public virtual ISerializingWebsocket {
  public:
    SerializingWebsocket(OptionsPtr options, std::optional<std::string> accessToken);

    template <class T>
    void Register(SerializerPtr<T> serializer) {
        registry_.Register<T>(std::move(serializer));
        GetEmitter<T>();
    }
    // Starts sending and returns at once; a message that cannot be sent is logged, and nothing is sent.
    template <class T>
    void Emit(const T& message) {
        SendBufferPtr buffer = buffers_.GetSendBuffer();
        try {
            SerializerPtr<T> serializer = registry_.Get<T>();
            if (!serializer) return;
            serializer->SerializeSync(&message, *buffer);
        } catch (const std::exception& e) {
            debug::Log::ErrorFormat("[SerializingWebsocket] Could not send a {}: {}", MessageTypeName<T>(), e.what());
            return;
        }
        // The frame keeps its block until it has gone, so the buffer does not go back to the pool.
        Send(buffer->NextMessage());
    }
    // Nothing when T has no serializer.
    template <class T, class O, class M>
    void On(O* owner, M&& method) {
        if (plat::Ref<Emitter<T>> emitter = GetEmitter<T>()) emitter->On.AddListener(owner, std::forward<M>(method));
    }
    template <class T, class O, class M>
    void Off(O* owner, const M& method) {
        if (plat::Ref<Emitter<T>> emitter = GetEmitter<T>()) emitter->On.RemoveListener(owner, method);
    }
    void ClearAllListeners() override;

    WebsocketSerializerRegistry& Registry() { return registry_; }
    BufferPool& Buffers() { return buffers_; }

  private:
    template <class T>
    plat::Ref<Emitter<T>> GetEmitter() {
        auto it = emitters_.find(typeid(T));
        if (it != emitters_.end()) return plat::Ref<Emitter<T>>(dynamic_cast<Emitter<T>*>(it->second.Get()));
        SerializerPtr<T> serializer = registry_.Get<T>();
        if (!serializer) return nullptr;
        plat::Ref<Emitter<T>> emitter = plat::New<Emitter<T>>(std::move(serializer));
        emitters_[typeid(T)] = emitter;
        bound_.push_back(emitter);
        return emitter;
    }
    void ReceiveFrame(const MessagePtr& frame);

    WebsocketSerializerRegistry registry_;
    BufferPool buffers_{2048, 1};
    std::map<std::type_index, plat::Ref<IEmitter>> emitters_;
    // The emitters that receive this socket's frames, in the order they were bound.
    std::vector<plat::Ref<IEmitter>> bound_;
};

}  // namespace kestrel::websocket
