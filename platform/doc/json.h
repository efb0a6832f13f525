// JSON text to documents and back. Integers keep all 64 bits, doubles are written so that they read back the same,
// and maps keep their order. Malformed or too deeply nested text is a DocError with its line and column.
//
// Safe to call from any thread: nothing is shared between calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/codec.h"
#include "platform/core/doc.h"

namespace plat {

struct JsonReadOptions {
    // Maps and lists nested deeper than this are an error, before anything is built.
    int maxDepth = 64;
    // Accepts object keys written without quotes ({level: 5}), as stored records may be.
    bool unquotedKeys = false;
    // Named in error messages.
    std::shared_ptr<const std::string> file;
};

struct JsonWriteOptions {
    // Spaces per level; negative writes everything on one line.
    int indent = -1;
    // Writing a document nested deeper than this is an error.
    int maxDepth = 64;
};

// The settings for stored records and the wire: depth 25, unquoted keys and nulls accepted, unknown keys skipped.
JsonReadOptions RecordJsonReadOptions();
JsonWriteOptions RecordJsonWriteOptions();
ReadContext RecordReadContext();

Doc ParseJson(std::string_view text, const JsonReadOptions& options = {});
std::string WriteJson(const Doc& doc, const JsonWriteOptions& options = {});

// A value as JSON text, through its codec.
template <class T>
std::string ToJson(const T& value, const JsonWriteOptions& options = RecordJsonWriteOptions()) {
    WriteContext context;
    Doc doc;
    Codec<T>::Write(doc, value, context);
    return WriteJson(doc, options);
}

// Reads JSON text over a value, which keeps its defaults for absent keys.
template <class T>
void FromJson(std::string_view text, T& value, const JsonReadOptions& options = RecordJsonReadOptions()) {
    ReadContext context = RecordReadContext();
    Codec<T>::Read(ParseJson(text, options), value, context);
}

}  // namespace plat
