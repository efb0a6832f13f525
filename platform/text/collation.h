// The order of words for sorting what players read: the root collation, common to most languages.
#pragma once

#include <memory>
#include <string_view>

namespace plat {

class WordCollator {
  public:
    WordCollator();
    ~WordCollator();
    WordCollator(const WordCollator&) = delete;
    WordCollator& operator=(const WordCollator&) = delete;

    // Below, equal to or above zero as `a` sorts before, with or after `b`. Falls back to byte order when the text
    // library cannot open its collation, so that a sort still has a stable order.
    int Compare(std::string_view a, std::string_view b) const;

  private:
    struct Library;
    std::unique_ptr<Library> library_;
};

}  // namespace plat
