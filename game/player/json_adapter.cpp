/*
 * Passes a document between a caller's function and JSON text, with each adapter choosing the
 * options. JsonLibJson holds one static lock through the callback as well as the parsing or
 * writing, and the mutex is not recursive, so a callback must not use any JsonLibJson on the same
 * thread. EngineJSON takes no lock.
 */
#include "game/player/json_adapter.h"

namespace Harrowdel {

std::mutex& JsonLibJson::JsonLock() {
    static std::mutex lock;
    return lock;
}

std::string JsonLibJson::WriteText(const std::function<void(plat::Doc&, plat::WriteContext&)>& write) {
    std::lock_guard<std::mutex> hold(JsonLock());
    plat::Doc doc;
    plat::WriteContext context;
    write(doc, context);
    plat::JsonWriteOptions options = writeOptions_;
    // The depth limit goes on a copy, so writeOptions_ keeps just its own settings between calls.
    options.maxDepth = 25;
    return plat::WriteJson(doc, options);
}

void JsonLibJson::ReadText(std::string_view data,
                           const std::function<void(const plat::Doc&, plat::ReadContext&)>& read) {
    std::lock_guard<std::mutex> hold(JsonLock());
    plat::ReadContext context = plat::RecordReadContext();
    read(plat::ParseJson(data, plat::RecordJsonReadOptions()), context);
}

std::string EngineJSON::WriteText(const std::function<void(plat::Doc&, plat::WriteContext&)>& write) {
    plat::Doc doc;
    plat::WriteContext context;
    write(doc, context);
    plat::JsonWriteOptions options;
    options.indent = 4;
    return plat::WriteJson(doc, options);
}

void EngineJSON::ReadText(std::string_view data,
                          const std::function<void(const plat::Doc&, plat::ReadContext&)>& read) {
    plat::ReadContext context = plat::RecordReadContext();
    read(plat::ParseJson(data), context);
}

}  // namespace Harrowdel
