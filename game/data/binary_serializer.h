// The base of a compact binary message serializer whose text form is Base64: little-endian values appended to one
// reused 1024-byte buffer.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::io {

std::string ToBase64(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> FromBase64(const std::string& text);
// The UTF-16 code units of a UTF-8 text, little-endian.
std::vector<std::uint8_t> Utf16Bytes(const std::string& text);

class IBaseBinarySerializer {
  public:
    virtual ~IBaseBinarySerializer() = default;
};

template <class M>
class IBinarySerializer {
  public:
    virtual ~IBinarySerializer() = default;
    virtual int FixedLength() const = 0;
    virtual bool HasFixedLength() const = 0;
    virtual std::string Serialize(const M& message) = 0;
    // The shared buffer, valid until the next call; only the first length bytes are the message.
    virtual const std::uint8_t* GetBytes(const M& message, int& length) = 0;
    virtual M Deserialize(std::span<const std::uint8_t> bytes, int startIndex) = 0;
    virtual M Deserialize(const std::optional<std::string>& text) = 0;
    virtual M Deserialize(const std::optional<std::string>& text, int& size) = 0;
};

template <class M>
class BinarySerializer : public IBinarySerializer<M>, public IBaseBinarySerializer {
  public:
    static constexpr std::size_t kCapacity = 1024;

    std::string Serialize(const M& message) override {
        writeIndex = 0;
        DoSerialize(message);
        return ToBase64(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(writeIndex)));
    }
    const std::uint8_t* GetBytes(const M& message, int& length) override {
        writeIndex = 0;
        DoSerialize(message);
        length = writeIndex;
        return bytes.data();
    }
    M Deserialize(std::span<const std::uint8_t> data, int startIndex) override {
        int index = 0;
        return DoDeserialize(data, index, startIndex);
    }
    M Deserialize(const std::optional<std::string>& text) override {
        int size = 0;
        return Deserialize(text, size);
    }
    M Deserialize(const std::optional<std::string>& text, int& size) override {
        std::vector<std::uint8_t> decoded = text ? FromBase64(*text) : std::vector<std::uint8_t>();
        size = 0;
        return DoDeserialize(decoded, size, 0);
    }

  protected:
    // Writes the message with the AddBytes operations.
    virtual void DoSerialize(const M& message) = 0;
    virtual M DoDeserialize(std::span<const std::uint8_t> data, int& index, int startIndex) = 0;

    void AddBytes(const std::vector<std::uint8_t>* data) {
        if (data) Append(data->data(), data->size());
    }
    void AddBytes(std::span<const std::uint8_t> data) { Append(data.data(), data.size()); }
    void AddBytes(std::int32_t value) { AppendLittleEndian(static_cast<std::uint32_t>(value), 4); }
    void AddBytes(std::int16_t value) { AppendLittleEndian(static_cast<std::uint16_t>(value), 2); }
    void AddBytes(std::uint16_t value) { AppendLittleEndian(value, 2); }
    void AddBytes(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        AppendLittleEndian(bits, 4);
    }
    // One UTF-16 unit: "1" or "0".
    void AddBytes(bool value) { AppendLittleEndian(value ? u'1' : u'0', 2); }
    // The text's UTF-16 units, without length or terminator; nothing for a missing text.
    void AddBytes(const std::optional<std::string>& text) {
        if (!text) return;
        auto units = Utf16Bytes(*text);
        Append(units.data(), units.size());
    }

    std::array<std::uint8_t, kCapacity> bytes{};
    int writeIndex = 0;

  private:
    // A message that does not fit the buffer is not produced.
    void Append(const std::uint8_t* data, std::size_t count) {
        if (static_cast<std::size_t>(writeIndex) + count > kCapacity)
            throw std::length_error("the message does not fit the serializer's 1024 bytes");
        if (count) std::memcpy(bytes.data() + writeIndex, data, count);
        writeIndex += static_cast<int>(count);
    }
    void AppendLittleEndian(std::uint32_t value, std::size_t count) {
        std::uint8_t out[4];
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
        Append(out, count);
    }
};

}  // namespace kestrel::io
