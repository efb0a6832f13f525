// The document tree: what JSON and YAML files are read into and written from, with the place each value came from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace plat {

// Where a value stood in its file, for error messages.
struct SourcePlace {
    std::shared_ptr<const std::string> file;
    int line = 0;  // 1-based; 0 when unknown
    int column = 0;

    std::string Describe() const;
};

class Doc {
  public:
    enum class Kind { Null, Bool, Int, Float, String, List, Map };
    using List = std::vector<Doc>;
    // A map keeps the order in which its keys were written.
    using Map = std::vector<std::pair<std::string, Doc>>;

    Doc() = default;
    Doc(std::nullptr_t) {}
    Doc(bool value) : value_(value) {}
    Doc(int value) : value_(std::int64_t{value}) {}
    Doc(std::int64_t value) : value_(value) {}
    Doc(double value) : value_(value) {}
    Doc(std::string value) : value_(std::move(value)) {}
    Doc(const char* value) : value_(std::string(value)) {}
    static Doc MakeList() { return Doc(List{}); }
    static Doc MakeMap() { return Doc(Map{}); }

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsMap() const { return GetKind() == Kind::Map; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }
    static const char* KindName(Kind kind);

    // Typed access; each throws DocError naming the place when the kind is wrong.
    bool AsBool() const;
    std::int64_t AsInt() const;  // a float with no fraction is accepted
    double AsFloat() const;      // an int is accepted
    const std::string& AsString() const;
    const List& AsList() const;
    List& AsList();
    const Map& AsMap() const;
    Map& AsMap();

    // Map access: null when absent.
    const Doc* Find(std::string_view key) const;
    Doc* Find(std::string_view key);
    // Adds or replaces a key, keeping the order of first writing.
    Doc& Set(std::string key, Doc value);
    bool Remove(std::string_view key);
    // List access.
    void Push(Doc value);
    std::size_t Size() const;

    const SourcePlace& Place() const { return place_; }
    void SetPlace(SourcePlace place) { place_ = std::move(place); }

    bool operator==(const Doc& other) const { return value_ == other.value_; }

  private:
    explicit Doc(List list) : value_(std::move(list)) {}
    explicit Doc(Map map) : value_(std::move(map)) {}
    [[noreturn]] void WrongKind(Kind wanted) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Map> value_;
    SourcePlace place_;
};

// A problem with a document's contents: says file, line and what was expected.
class DocError : public std::runtime_error {
  public:
    DocError(const SourcePlace& place, const std::string& message);
    const SourcePlace& Place() const { return place_; }

  private:
    SourcePlace place_;
};

}  // namespace plat
