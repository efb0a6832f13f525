// The names of the 32 render layers, as the project defines them: scenes and views refer to layers by name.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class LayerNames {
  public:
    // The number of the layer of this name, or -1 when no layer bears it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    // Names a layer; an empty name frees it. Throws std::out_of_range for a number outside 0..31.
    static void Define(int layer, std::string name);
};

}  // namespace plat
