#include "platform/core/doc.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace plat {

std::string SourcePlace::Describe() const {
    std::string name = file ? *file : std::string("<document>");
    if (line > 0) return fmt::format("{}:{}:{}", name, line, column);
    return name;
}

DocError::DocError(const SourcePlace& place, const std::string& message)
    : std::runtime_error(fmt::format("{}: {}", place.Describe(), message)), place_(place) {}

const char* Doc::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::List:
            return "a list";
        case Kind::Map:
            return "a map";
    }
    return "?";
}

void Doc::WrongKind(Kind wanted) const {
    throw DocError(place_, fmt::format("expected {}, found {}", KindName(wanted), KindName(GetKind())));
}

bool Doc::AsBool() const {
    if (auto* value = std::get_if<bool>(&value_)) return *value;
    WrongKind(Kind::Bool);
}

std::int64_t Doc::AsInt() const {
    if (auto* value = std::get_if<std::int64_t>(&value_)) return *value;
    if (auto* value = std::get_if<double>(&value_)) {
        if (std::trunc(*value) == *value && std::abs(*value) < 9.2e18) return static_cast<std::int64_t>(*value);
    }
    WrongKind(Kind::Int);
}

double Doc::AsFloat() const {
    if (auto* value = std::get_if<double>(&value_)) return *value;
    if (auto* value = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*value);
    WrongKind(Kind::Float);
}

const std::string& Doc::AsString() const {
    if (auto* value = std::get_if<std::string>(&value_)) return *value;
    WrongKind(Kind::String);
}

const Doc::List& Doc::AsList() const {
    if (auto* value = std::get_if<List>(&value_)) return *value;
    WrongKind(Kind::List);
}

Doc::List& Doc::AsList() {
    if (auto* value = std::get_if<List>(&value_)) return *value;
    WrongKind(Kind::List);
}

const Doc::Map& Doc::AsMap() const {
    if (auto* value = std::get_if<Map>(&value_)) return *value;
    WrongKind(Kind::Map);
}

Doc::Map& Doc::AsMap() {
    if (auto* value = std::get_if<Map>(&value_)) return *value;
    WrongKind(Kind::Map);
}

const Doc* Doc::Find(std::string_view key) const {
    for (auto& [name, value] : AsMap())
        if (name == key) return &value;
    return nullptr;
}

Doc* Doc::Find(std::string_view key) {
    for (auto& [name, value] : AsMap())
        if (name == key) return &value;
    return nullptr;
}

Doc& Doc::Set(std::string key, Doc value) {
    if (IsNull()) value_ = Map{};
    if (Doc* existing = Find(key)) return *existing = std::move(value);
    auto& map = AsMap();
    map.emplace_back(std::move(key), std::move(value));
    return map.back().second;
}

bool Doc::Remove(std::string_view key) {
    auto& map = AsMap();
    auto found = std::find_if(map.begin(), map.end(), [&](auto& entry) { return entry.first == key; });
    if (found == map.end()) return false;
    map.erase(found);
    return true;
}

void Doc::Push(Doc value) {
    if (IsNull()) value_ = List{};
    AsList().push_back(std::move(value));
}

std::size_t Doc::Size() const {
    if (auto* list = std::get_if<List>(&value_)) return list->size();
    if (auto* map = std::get_if<Map>(&value_)) return map->size();
    return 0;
}

}  // namespace plat
