/*
 * Writes frames into fixed blocks and reads them back, checking bounds before bytes are copied. A
 * send buffer fills its block through the stream, and the frame's extent is then found from the
 * length field in the block, not from the stream's position. A receive buffer takes a whole
 * message at once and is read piece by piece, bounded by what was received rather than by the
 * block. The pool hands out both kinds rewound and takes them back for reuse.
 */
#include "framework/backend/websocket/frames.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace kestrel::websocket {

// The position plays no part, so the size field must be filled in before this call. A block
// starting 05 02 00 gives a length of 2 and a view of 5 bytes; a length past the block is cut to
// the block's end. The view shares the block, so rewriting the block changes the view too.
ByteView MessageStream::MessageSegment() const {
    std::size_t length = bytes_->size() >= 3 ? std::size_t((*bytes_)[1]) | (std::size_t((*bytes_)[2]) << 8) : 0;
    return {bytes_, 0, std::min(bytes_->size(), 3 + length)};
}

void MessageStream::Write(std::span<const std::uint8_t> bytes) {
    // Seek accepts a position past the end, where the subtraction would wrap around to a huge
    // number; the first test rules that out.
    if (position_ > bytes_->size() || bytes.size() > bytes_->size() - position_)
        throw std::length_error(fmt::format("a write of {} bytes at {} runs past the end of a block of {} bytes",
                                            bytes.size(), position_, bytes_->size()));
    std::copy(bytes.begin(), bytes.end(), bytes_->begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

void MessageStream::Read(std::span<std::uint8_t> into) {
    if (position_ > bytes_->size() || into.size() > bytes_->size() - position_)
        throw std::out_of_range("a read runs past the end of the block");
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(position_), into.size(), into.begin());
    position_ += into.size();
}

std::string MessageStream::ToString() const {
    return fmt::format("position {} of {} bytes, type {}", position_, bytes_->size(), PeekType());
}

void WebsocketSendBuffer::Write(std::uint16_t value) {
    std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    stream.Write(bytes);
}

void WebsocketSendBuffer::WriteStringL(const std::string& text) {
    if (text.size() > 0xFFFF) throw std::length_error("a string longer than 65535 bytes");
    // Checked before the count is written, so a string that does not fit leaves no stray count
    // behind.
    if (stream.Position() + 2 + text.size() > stream.Length())
        throw std::length_error("a string longer than the space left in the block");
    Write(static_cast<std::uint16_t>(text.size()));
    Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void WebsocketReceiveBuffer::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (idle_) throw std::logic_error("a receive buffer written while idle in its pool");
    if (bytes.size() > stream.Length())
        throw std::length_error(
            fmt::format("a message of {} bytes does not fit a block of {} bytes", bytes.size(), stream.Length()));
    // The copy ignores the position, so a buffer that was already read needs Reset before its next
    // message is read.
    std::copy(bytes.begin(), bytes.end(), stream.Bytes()->begin());
    received_ = bytes.size();
}

std::uint8_t WebsocketReceiveBuffer::ReadByte() {
    std::uint8_t value = 0;
    std::vector<std::uint8_t> one = ReadBytes(1);
    value = one[0];
    return value;
}

std::uint16_t WebsocketReceiveBuffer::ReadUInt16() {
    std::vector<std::uint8_t> two = ReadBytes(2);
    return static_cast<std::uint16_t>(two[0] | (two[1] << 8));
}

std::vector<std::uint8_t> WebsocketReceiveBuffer::ReadBytes(std::size_t count) {
    if (idle_) throw std::logic_error("a receive buffer read while idle in its pool");
    // The block may still hold bytes of a longer earlier message past received_. With 5 bytes
    // received and the position at 3, a count of 2 passes and 3 throws.
    if (stream.Position() > received_ || count > received_ - stream.Position())
        throw std::out_of_range(fmt::format("the frame's lengths run past the {} bytes received", received_));
    std::vector<std::uint8_t> bytes(count);
    stream.Read(bytes);
    return bytes;
}

std::string WebsocketReceiveBuffer::ReadStringL() {
    std::uint16_t count = ReadUInt16();
    std::vector<std::uint8_t> bytes = ReadBytes(count);
    return std::string(bytes.begin(), bytes.end());
}

BufferPool::BufferPool(int blockSize, int initialCount) : blockSize_(blockSize) {
    for (int i = 0; i < initialCount; ++i) {
        sendBuffers_.push_back(
            std::make_shared<WebsocketSendBuffer>(MessageStream(std::make_shared<Block>(std::size_t(blockSize)))));
        receiveBuffers_.push_back(
            std::make_shared<WebsocketReceiveBuffer>(MessageStream(std::make_shared<Block>(std::size_t(blockSize)))));
        receiveBuffers_.back()->idle_ = true;
    }
}

// An empty pool makes a new buffer rather than failing. Once released it stays, so the pool can
// grow past its initial count.
SendBufferPtr BufferPool::GetSendBuffer() {
    if (sendBuffers_.empty())
        return std::make_shared<WebsocketSendBuffer>(MessageStream(std::make_shared<Block>(std::size_t(blockSize_))));
    SendBufferPtr buffer = std::move(sendBuffers_.front());
    sendBuffers_.pop_front();
    buffer->Reset();
    return buffer;
}

ReceiveBufferPtr BufferPool::GetReceiveBuffer() {
    if (receiveBuffers_.empty())
        return std::make_shared<WebsocketReceiveBuffer>(
            MessageStream(std::make_shared<Block>(std::size_t(blockSize_))));
    ReceiveBufferPtr buffer = std::move(receiveBuffers_.front());
    receiveBuffers_.pop_front();
    buffer->idle_ = false;
    // Forgets the last message's length, so reading a byte before the next WriteBytes fails
    // instead of returning old data.
    buffer->received_ = 0;
    buffer->Reset();
    return buffer;
}

// Release a buffer once, and only when the view of its frame is no longer needed: the next taker
// overwrites the same block.
void BufferPool::Release(SendBufferPtr buffer) {
    if (buffer) sendBuffers_.push_back(std::move(buffer));
}

void BufferPool::Release(ReceiveBufferPtr buffer) {
    if (!buffer) return;
    buffer->idle_ = true;
    receiveBuffers_.push_back(std::move(buffer));
}

std::string BufferPool::ToString() const {
    return fmt::format("PoolSize (send/receive):{}/{}", sendBuffers_.size(), receiveBuffers_.size());
}

}  // namespace kestrel::websocket
