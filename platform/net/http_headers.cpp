/*
 * Keeps header fields in one list in arrival order and searches it from front to back. Set is
 * Remove followed by an append, so a replaced field moves to the end.
 */
#include "platform/net/http_client.h"

#include <algorithm>
#include <cctype>

namespace plat {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Patch:
            return "PATCH";
    }
    return "GET";
}

void HttpHeaders::Set(std::string name, std::string value) {
    Remove(name);
    entries_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Add(std::string name, std::string value) {
    entries_.emplace_back(std::move(name), std::move(value));
}

bool HttpHeaders::Remove(std::string_view name) {
    auto removed = std::erase_if(entries_, [&](const auto& entry) { return SameName(entry.first, name); });
    return removed > 0;
}

// The pointer leads into entries_, so it holds only until the headers are next changed.
const std::string* HttpHeaders::Find(std::string_view name) const {
    for (const auto& [key, value] : entries_) {
        if (SameName(key, name)) return &value;
    }
    return nullptr;
}

std::string HttpHeaders::Get(std::string_view name, std::string_view fallback) const {
    const std::string* value = Find(name);
    // A field that is present but empty gives an empty string, not the fallback.
    return value ? *value : std::string(fallback);
}

}  // namespace plat
