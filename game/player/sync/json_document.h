// A JSON body kept as a document, so that a storage can send and receive records of any type.
#pragma once

#include <string>

#include "platform/core/codec.h"
#include "platform/core/doc.h"

namespace kestrel::sync {

struct JsonDocument {
    plat::Doc doc;
};

}  // namespace kestrel::sync

namespace plat {

template <>
struct Codec<kestrel::sync::JsonDocument> {
    static std::string Name() { return "JsonDocument"; }
    static void Read(const Doc& doc, kestrel::sync::JsonDocument& value, ReadContext&) { value.doc = doc; }
    static void Write(Doc& doc, const kestrel::sync::JsonDocument& value, WriteContext&) { doc = value.doc; }
    static void Copy(kestrel::sync::JsonDocument& to, const kestrel::sync::JsonDocument& from, CloneContext&) {
        to = from;
    }
};

}  // namespace plat
