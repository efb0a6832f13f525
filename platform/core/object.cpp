#include "platform/core/object.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/type_name.h"

namespace plat {
namespace {

thread_local Scope* currentScope = nullptr;
thread_local int newDepth = 0;
// One list of injected members for each New under way, innermost last.
struct SlotFrame {
    const char* begin;
    const char* end;
    std::vector<InjectSlot*> slots;
};
thread_local std::vector<SlotFrame> slotFrames;
std::size_t liveAll = 0;

// What each object freed by the end of its scope while still referred to was, so that a later use names the class
// and the scope rather than only saying that something was freed. An entry lives as long as the control block.
// (An object freed because nothing referred to it leaves no Ref behind that could be used.)
struct FreedEntry {
    const std::type_info* type;
    std::string scope;
};
std::unordered_map<const detail::Block*, FreedEntry>& FreedObjects() {
    static auto* freed = new std::unordered_map<const detail::Block*, FreedEntry>;  // lives for the whole process
    return *freed;
}

}  // namespace

namespace detail {

NewGuard::NewGuard(const void* memory, std::size_t size) {
    ++newDepth;
    const char* begin = static_cast<const char*>(memory);
    slotFrames.push_back(SlotFrame{begin, begin + size, {}});
}
NewGuard::~NewGuard() {
    --newDepth;
    slotFrames.pop_back();
}

void RegisterInjectSlot(InjectSlot* slot) {
    // A slot outside the object's memory belongs to something else made during its construction (a plain
    // record, say), not to the object.
    if (slotFrames.empty()) return;
    SlotFrame& frame = slotFrames.back();
    const char* at = reinterpret_cast<const char*>(slot);
    if (at >= frame.begin && at < frame.end) frame.slots.push_back(slot);
}

void AttachInjectSlots(Object* object) {
    object->injectSlots_ = std::move(slotFrames.back().slots);
}

void AddRef(Block* block) noexcept {
    ++block->refs;
}

void ReleaseRef(Block* block) noexcept {
    if (--block->refs > 0) return;
    if (!block->object) {
        FreedObjects().erase(block);
        delete block;
        return;
    }
    if (!block->queued && block->scope) {
        block->queued = true;
        block->scope->unreferenced_.push_back(block);
    }
}

Block* BlockOf(const Object* object) noexcept {
    return object->block_;
}

void ThrowStale(const Block* block) {
    if (!block) throw StaleReference("use of an empty reference");
    const auto& freed = FreedObjects();
    auto found = freed.find(block);
    if (found == freed.end()) throw StaleReference("use of a freed object");
    throw StaleReference(fmt::format("use of a freed object: a {}, freed with the scope {}",
                                     TypeName(*found->second.type), found->second.scope));
}

}  // namespace detail

Object::Object() : block_(new detail::Block) {
    if (newDepth == 0) {
        delete block_;
        throw std::logic_error("Objects are made with plat::New, never on the stack or as members");
    }
    block_->object = this;
    Scope::Current().Adopt(block_);
}

Object::~Object() {
    // Normally the scope has already cut the block loose. This path runs when a constructor threw.
    if (block_->object) {
        Scope* scope = block_->scope;
        if (scope) {
            std::erase(scope->blocks_, block_);
            std::erase(scope->unreferenced_, block_);
            --liveAll;
        }
        block_->object = nullptr;
        block_->scope = nullptr;
        if (block_->refs == 0) delete block_;
    }
}

void Object::Destroy() {
    if (block_->destroyed) return;
    block_->destroyed = true;
    OnDestroyed();
}

Scope& Object::OwnerScope() const {
    return *block_->scope;
}

std::string Object::Describe() const {
    return TypeName(typeid(*this));
}

Scope::Scope(std::string name) : name_(std::move(name)) {}

Scope::~Scope() {
    FreeAll();
}

Scope& Scope::Root() {
    static Scope* root = new Scope("root");  // never ends: it lives for the whole process
    return *root;
}

Scope& Scope::Current() {
    return currentScope ? *currentScope : Root();
}

Scope::Use::Use(Scope& scope) : previous_(currentScope) {
    currentScope = &scope;
}
Scope::Use::~Use() {
    currentScope = previous_;
}

void Scope::Adopt(detail::Block* block) {
    block->scope = this;
    blocks_.push_back(block);
    ++liveAll;
    // A fresh object has no Ref yet; it is collected unless someone takes one.
    block->queued = true;
    unreferenced_.push_back(block);
}

void Scope::Free(detail::Block* block) {
    Object* object = block->object;
    block->object = nullptr;
    block->scope = nullptr;
    --liveAll;
    delete object;
    if (block->refs == 0) delete block;
}

void Scope::Collect() {
    if (freeing_) return;
    freeing_ = true;
    // Freeing one object drops its Refs, which can queue more; loop until nothing is left.
    while (!unreferenced_.empty()) {
        std::vector<detail::Block*> batch;
        batch.swap(unreferenced_);
        std::vector<detail::Block*> freed;
        for (detail::Block* block : batch) {
            block->queued = false;
            if (block->refs == 0 && block->object) freed.push_back(block);
        }
        if (freed.empty()) continue;
        std::sort(freed.begin(), freed.end());
        std::erase_if(blocks_, [&](detail::Block* b) { return std::binary_search(freed.begin(), freed.end(), b); });
        for (detail::Block* block : freed) Free(block);
    }
    freeing_ = false;
}

void Scope::FreeAll() {
    freeing_ = true;
    while (!blocks_.empty()) {
        std::vector<detail::Block*> all;
        all.swap(blocks_);
        unreferenced_.clear();
        // Cut every object loose first, so that destructors see their peers as freed, never half torn down.
        std::vector<Object*> objects;
        objects.reserve(all.size());
        for (detail::Block* block : all) {
            if (block->refs > 0) FreedObjects()[block] = FreedEntry{&typeid(*block->object), name_};
            ++block->refs;  // held until every destructor has run
            objects.push_back(block->object);
            block->object = nullptr;
            block->scope = nullptr;
            block->queued = false;
        }
        liveAll -= all.size();
        for (Object* object : objects) delete object;
        for (detail::Block* block : all) detail::ReleaseRef(block);
    }
    unreferenced_.clear();
    freeing_ = false;
}

void Scope::Take(Object& object) {
    detail::Block* block = object.block_;
    Scope* from = block->scope;
    if (!from || from == this) return;
    std::erase(from->blocks_, block);
    blocks_.push_back(block);
    block->scope = this;
    if (block->queued) {
        std::erase(from->unreferenced_, block);
        unreferenced_.push_back(block);
    }
}

std::map<std::string, std::size_t> Scope::LiveTypes() const {
    std::map<std::string, std::size_t> counts;
    for (const detail::Block* block : blocks_)
        if (block->object) ++counts[TypeName(typeid(*block->object))];
    return counts;
}

std::size_t Scope::LiveCountAll() {
    return liveAll;
}

}  // namespace plat
