// How keyed curves are read from and written to documents: a list of keys, each {time, value, inTangent,
// outTangent}. Include where a field of type KeyedCurve is listed.
#pragma once

#include "platform/core/codec.h"
#include "platform/tween/ease.h"

namespace plat {

template <>
struct Codec<KeyedCurve> {
    static std::string Name() { return "a list of curve keys"; }
    static void Read(const Doc& doc, KeyedCurve& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        std::vector<CurveKey> keys;
        Codec<std::vector<CurveKey>>::Read(doc, keys, context);
        value = KeyedCurve(std::move(keys));
    }
    static void Write(Doc& doc, const KeyedCurve& value, WriteContext& context) {
        Codec<std::vector<CurveKey>>::Write(doc, value.Keys(), context);
    }
    static void Copy(KeyedCurve& to, const KeyedCurve& from, CloneContext&) { to = from; }
};

}  // namespace plat
