// Every record of the game turns into JSON text and back through IJson. JsonLibJson serves the stored records, the
// server exchanges and the local files; EngineJSON serves the engine-side settings written in the engine's form.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/codec.h"
#include "platform/doc/json.h"

namespace Harrowdel {

class IJson {
  public:
    virtual ~IJson() = default;

    template <class T>
    std::string Serialize(const T& obj) {
        return WriteText(
            [&](plat::Doc& doc, plat::WriteContext& context) { plat::Codec<T>::Write(doc, obj, context); });
    }
    // A new T with the text's members set over its defaults.
    template <class T>
    T Deserialize(std::string_view data) {
        T value{};
        DeserializeInto(data, value);
        return value;
    }
    template <class T>
    void DeserializeInto(std::string_view data, T& value) {
        ReadText(data,
                 [&](const plat::Doc& doc, plat::ReadContext& context) { plat::Codec<T>::Read(doc, value, context); });
    }

    // Hands a document to fill with the adapter's settings and returns its text.
    virtual std::string WriteText(const std::function<void(plat::Doc&, plat::WriteContext&)>& write) = 0;
    // Parses the text and hands the document to read with the adapter's settings.
    virtual void ReadText(std::string_view data,
                          const std::function<void(const plat::Doc&, plat::ReadContext&)>& read) = 0;
};

// Marks the engine-format adapter for injection.
class IEngineJson : public virtual IJson {};

// Records and the wire: unquoted keys and nulls for value members accepted, unknown keys skipped, no indentation
// unless asked. Maps keyed by integers and by text are written as objects with text keys by their codecs.
class JsonLibJson : public virtual IJson {
  public:
    bool PrettyPrint() const { return writeOptions_.indent >= 0; }
    void SetPrettyPrint(bool pretty) { writeOptions_.indent = pretty ? 2 : -1; }

    std::string WriteText(const std::function<void(plat::Doc&, plat::WriteContext&)>& write) override;
    void ReadText(std::string_view data,
                  const std::function<void(const plat::Doc&, plat::ReadContext&)>& read) override;

  private:
    // One lock for every adapter, held for a whole read or write, so that any thread may call.
    static std::mutex& JsonLock();
    plat::JsonWriteOptions writeOptions_ = plat::RecordJsonWriteOptions();
};

// The engine's own form: indented, keys quoted, as the engine-side settings were written.
class EngineJSON : public virtual IEngineJson {
  public:
    std::string WriteText(const std::function<void(plat::Doc&, plat::WriteContext&)>& write) override;
    void ReadText(std::string_view data,
                  const std::function<void(const plat::Doc&, plat::ReadContext&)>& read) override;
};

}  // namespace Harrowdel
