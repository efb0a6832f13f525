// The realtime socket's frames and the blocks they are written into and read from.
//
// One frame is one binary WebSocket message: a type byte, an unsigned 16-bit little-endian payload length and the
// payload. The socket writes and reads frames in blocks of a fixed size, so a frame never exceeds a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrel::websocket {

using Block = std::vector<std::uint8_t>;

// A view of bytes that keeps its block alive: a frame waiting to be sent refers to the block it was written in.
struct ByteView {
    std::shared_ptr<const Block> block;
    std::size_t offset = 0;
    std::size_t count = 0;
    std::span<const std::uint8_t> Span() const {
        return block ? std::span<const std::uint8_t>(block->data() + offset, count) : std::span<const std::uint8_t>();
    }
    static ByteView Copy(std::span<const std::uint8_t> bytes) {
        return {std::make_shared<const Block>(bytes.begin(), bytes.end()), 0, bytes.size()};
    }
};

// A seekable stream over one block that never grows: a write past its end fails and writes nothing.
class MessageStream {
  public:
    explicit MessageStream(std::shared_ptr<Block> bytes) : bytes_(std::move(bytes)) {}

    const std::shared_ptr<Block>& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }
    std::size_t Length() const { return bytes_->size(); }
    // The frame at the block's start, by the length field it holds.
    ByteView MessageSegment() const;
    std::uint8_t PeekType() const { return bytes_->empty() ? 0 : (*bytes_)[0]; }

    void Write(std::span<const std::uint8_t> bytes);
    void Read(std::span<std::uint8_t> into);
    std::string ToString() const;

  private:
    std::shared_ptr<Block> bytes_;
    std::size_t position_ = 0;
};

class WebsocketSendBuffer {
  public:
    explicit WebsocketSendBuffer(MessageStream stream) : stream(std::move(stream)) {}

    // Back to the start; the bytes of the frame before stay in the block.
    void Reset() { stream.Seek(0); }
    void Write(std::uint8_t value) { stream.Write(std::span(&value, 1)); }
    void Write(std::uint16_t value);
    void Write(std::span<const std::uint8_t> bytes) { stream.Write(bytes); }
    // The low 16 bits of `size`.
    void WritePacketSize(int size) { Write(static_cast<std::uint16_t>(size & 0xFFFF)); }
    // An unsigned 16-bit byte count, then the bytes; an empty string is a count of 0. Strings are UTF-8.
    void WriteStringL(const std::string& text);
    // The frame just written.
    ByteView NextMessage() const { return stream.MessageSegment(); }
    std::string ToString() const { return "[WebsocketSendBuffer]: " + stream.ToString(); }

    MessageStream stream;
};

class WebsocketReceiveBuffer {
  public:
    explicit WebsocketReceiveBuffer(MessageStream stream) : stream(std::move(stream)) {}

    void Reset() { stream.Seek(0); }
    std::uint8_t PeekType() const { return stream.PeekType(); }
    // Copies a received message to the start of the block and notes its length; the position does not move. A
    // message longer than the block fails and copies nothing.
    void WriteBytes(std::span<const std::uint8_t> bytes);
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    // Reads `count` bytes; a run past the received message fails.
    std::vector<std::uint8_t> ReadBytes(std::size_t count);
    std::string ReadStringL();
    std::string ToString() const { return "[WebsocketReceiveBuffer]: " + stream.ToString(); }

    MessageStream stream;

  private:
    friend class BufferPool;
    // How much of the block the last received message filled: reads stop there.
    std::size_t received_ = 0;
    // Set while the buffer is idle in its pool, where nothing may read it.
    bool idle_ = false;
};

using SendBufferPtr = std::shared_ptr<WebsocketSendBuffer>;
using ReceiveBufferPtr = std::shared_ptr<WebsocketReceiveBuffer>;

// The idle buffers of one socket. Main thread only.
class BufferPool {
  public:
    BufferPool(int blockSize, int initialCount);

    SendBufferPtr GetSendBuffer();
    ReceiveBufferPtr GetReceiveBuffer();
    void Release(SendBufferPtr buffer);
    // A released receive buffer refuses every read until it is taken again.
    void Release(ReceiveBufferPtr buffer);
    int AvailableSendBuffers() const { return static_cast<int>(sendBuffers_.size()); }
    int AvailableReceiveBuffers() const { return static_cast<int>(receiveBuffers_.size()); }
    int BlockSize() const { return blockSize_; }
    std::string ToString() const;

  private:
    std::deque<SendBufferPtr> sendBuffers_;
    std::deque<ReceiveBufferPtr> receiveBuffers_;
    int blockSize_;
};

}  // namespace kestrel::websocket
