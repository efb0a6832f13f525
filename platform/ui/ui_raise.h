// Raising a UI object: it and what it holds draw in another sorting order than their canvas's, as if they stood on
// a canvas of that order (above a dim spread over the rest of the screen, say), and are hit in that order too.
// Their masks, canvas groups and place stay their canvas's. Raising an object again changes its order; a destroyed
// object drops out.
#pragma once

#include <optional>

namespace plat {

class GameObject;

namespace ui {

void Raise(const GameObject& object, int sortingOrder);
void Lower(const GameObject& object);
// The order the object was raised to, or none.
std::optional<int> RaisedOrder(const GameObject& object);

}  // namespace ui
}  // namespace plat
