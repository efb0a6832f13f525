/*
 * Keeps an occupant's state listeners in a shared list that Add and Remove replace and Dispatch
 * walks.
 */
#include "game/level/core/occupant_view.h"

#include <algorithm>

namespace Harrowdel {

void OccupantStateEvent::Add(Listener listener) {
    // An empty listener is dropped silently, so Dispatch never invokes one.
    if (listener.IsEmpty() || Contains(listener.Key())) return;
    auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
}

void OccupantStateEvent::Remove(const plat::CallbackKey& key) {
    if (!Contains(key)) return;
    // Contains is true only when a list exists, so this dereference needs no null check.
    auto next = std::make_shared<List>(*listeners_);
    std::erase_if(*next, [&key](const Listener& listener) { return listener.Key() == key; });
    listeners_ = std::move(next);
}

bool OccupantStateEvent::Contains(const plat::CallbackKey& key) const {
    if (!listeners_) return false;
    return std::any_of(listeners_->begin(), listeners_->end(),
                       [&key](const Listener& listener) { return listener.Key() == key; });
}

void OccupantStateEvent::Dispatch(const plat::Ref<ITileOccupantView>& view, OccupantState from,
                                  OccupantState to) const {
    // Holding the list keeps it alive and unchanged while listeners add or remove.
    std::shared_ptr<const List> snapshot = listeners_;
    if (!snapshot) return;
    // If the first of two listeners changes the state again, the second hears that inner change
    // before this outer one.
    for (const Listener& listener : *snapshot) listener.Invoke(view, from, to);
}

}  // namespace Harrowdel
