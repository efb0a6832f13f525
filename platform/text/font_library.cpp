// FreeType faces, HarfBuzz shaping and the glyph cache.
#include "platform/text/font_library.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <deque>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/text/text_shaper.h"

namespace plat {

namespace {

// A font file mapped read-only, for shaping: only the pages that shaping touches (the character map, the metrics,
// the substitution and positioning tables) are read into memory, and the system may drop them again, where a copy on
// the heap would hold the whole file (a CJK font is 15 to 20 MiB). The file stays open for rasterising, which reads
// each glyph's outline from it (see ReadFontFile).
struct MappedFile {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int fd = -1;

    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data) munmap(const_cast<std::uint8_t*>(data), size);
        if (fd >= 0) close(fd);
    }

    // False when the file cannot be mapped; the caller then reads it.
    bool Map(const std::string& path) {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) return false;
        struct stat info{};
        void* mapped = MAP_FAILED;
        if (fstat(file, &info) == 0 && info.st_size > 0)
            mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
        if (mapped == MAP_FAILED) {
            close(file);
            return false;
        }
        data = static_cast<const std::uint8_t*>(mapped);
        size = static_cast<std::size_t>(info.st_size);
        fd = file;
        return true;
    }
};

// FreeType reads a mapped font's outlines with reads of the file rather than through the mapping. A glyph's outline
// is a few hundred bytes, but each first touch of the mapping brings in the pages around it as well: the hundred or
// so glyphs of a screen of CJK text held 6.5 MiB of the font resident, where the reads hold only the outlines.
// FreeType asks with a count of 0 to move to an offset, which must then be within the file.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

struct Face {
    std::string key;                  // path or name, with the index
    std::vector<std::uint8_t> bytes;  // the font's bytes when they were given or read rather than mapped
    MappedFile mapped;
    FT_StreamRec stream{};  // FreeType's reads of a mapped font's file
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;

    ~Face() {
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (ft) FT_Done_Face(ft);
    }
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error(fmt::format("cannot open font file '{}'", path));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error(fmt::format("cannot read font file '{}'", path));
    return bytes;
}

constexpr int kMaxPixelSize = 4095;

}  // namespace

struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    FT_Stroker stroker = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<FontFamily> families;
    std::unordered_map<std::uint64_t, GlyphImage> glyphs;
    GlyphAtlas atlas;
    int sizedFace = -1;
    int sizedPixels = 0;
    // Recently shaped runs of short texts, by everything that decides the glyphs. A label that changes is laid
    // out several times over (its preferred size, then its layout) and HUD numbers recur, so most shaping is a
    // repeat. Bounded: the oldest entry goes first.
    std::unordered_map<std::string, std::vector<ShapedGlyph>> shaped;
    std::deque<std::string> shapedOrder;

    explicit Impl(int pageSize) : atlas(pageSize) {
        if (FT_Init_FreeType(&ft) != 0) throw std::runtime_error("cannot start FreeType");
        FT_Stroker_New(ft, &stroker);
        buffer = hb_buffer_create();
    }
    ~Impl() {
        hb_buffer_destroy(buffer);
        faces.clear();
        if (stroker) FT_Stroker_Done(stroker);
        FT_Done_FreeType(ft);
    }

    Face& Get(FaceId id) {
        if (id < 0 || id >= static_cast<int>(faces.size())) throw std::out_of_range("unknown font face");
        return *faces[id];
    }

    // FreeType keeps one current size per face, so it is set only when it changes.
    void SetSize(FaceId id, int pixels) {
        if (sizedFace == id && sizedPixels == pixels) return;
        FT_Set_Pixel_Sizes(Get(id).ft, 0, pixels);
        sizedFace = id;
        sizedPixels = pixels;
    }

    GlyphImage Rasterise(const GlyphKey& key);
    // Opens a face over its bytes (read or mapped) and keeps it; throws if FreeType cannot read it.
    FaceId Open(std::unique_ptr<Face> face, const std::string& name, int index);
};

std::uint64_t GlyphKey::Packed() const {
    auto outline64 = static_cast<std::uint64_t>(std::clamp(std::lround(outline * 64.0f), 0L, 4095L));
    auto size = static_cast<std::uint64_t>(std::clamp(pixelSize, 0, kMaxPixelSize));
    return (static_cast<std::uint64_t>(face & 0xFFFF) << 48) | (static_cast<std::uint64_t>(glyph & 0xFFFFF) << 28) |
           (size << 16) | (outline64 << 4) | (embolden ? 1u : 0u);
}

FontLibrary::FontLibrary(int atlasPageSize) : impl_(std::make_unique<Impl>(atlasPageSize)) {}

FontLibrary::~FontLibrary() = default;

FaceId FontLibrary::LoadFace(const std::string& path, int index) {
    std::string key = fmt::format("{}#{}", path, index);
    for (std::size_t i = 0; i < impl_->faces.size(); ++i)
        if (impl_->faces[i]->key == key) return static_cast<FaceId>(i);
    auto face = std::make_unique<Face>();
    if (!face->mapped.Map(path)) face->bytes = ReadFile(path);
    return impl_->Open(std::move(face), path, index);
}

FaceId FontLibrary::LoadFace(std::vector<std::uint8_t> bytes, const std::string& name, int index) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    return impl_->Open(std::move(face), name, index);
}

FaceId FontLibrary::Impl::Open(std::unique_ptr<Face> face, const std::string& name, int index) {
    face->key = fmt::format("{}#{}", name, index);
    const std::uint8_t* data = face->mapped.data ? face->mapped.data : face->bytes.data();
    const std::size_t size = face->mapped.data ? face->mapped.size : face->bytes.size();
    FT_Open_Args args{};
    if (face->mapped.data) {
        face->stream.size = static_cast<unsigned long>(size);
        face->stream.descriptor.value = face->mapped.fd;
        face->stream.read = &ReadFontFile;
        args.flags = FT_OPEN_STREAM;
        args.stream = &face->stream;
    } else {
        args.flags = FT_OPEN_MEMORY;
        args.memory_base = data;
        args.memory_size = static_cast<FT_Long>(size);
    }
    if (FT_Open_Face(ft, &args, index, &face->ft) != 0) {
        face->ft = nullptr;
        throw std::runtime_error(fmt::format("'{}' (face {}) is not a font FreeType can read", name, index));
    }
    if (!FT_IS_SCALABLE(face->ft)) throw std::runtime_error(fmt::format("'{}' has no scalable outlines", name));
    FT_Select_Charmap(face->ft, FT_ENCODING_UNICODE);
    face->blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->hbFace = hb_face_create(face->blob, static_cast<unsigned>(index));
    face->hbFont = hb_font_create(face->hbFace);
    faces.push_back(std::move(face));
    return static_cast<FaceId>(faces.size() - 1);
}

FontFamily FontLibrary::MakeFamily(const std::string& name, std::span<const std::string> regularPaths,
                                   std::span<const std::string> boldPaths) {
    FontFamily family;
    family.name = name;
    for (std::size_t i = 0; i < regularPaths.size(); ++i) {
        FontFamily::Member member;
        // "file.ttc#2" names the third face of a collection.
        const std::string& path = regularPaths[i];
        auto hash = path.rfind('#');
        bool indexed = hash != std::string::npos && hash + 1 < path.size() &&
                       std::all_of(path.begin() + hash + 1, path.end(), [](char c) { return c >= '0' && c <= '9'; });
        member.regular = indexed ? LoadFace(path.substr(0, hash), std::stoi(path.substr(hash + 1))) : LoadFace(path);
        if (i < boldPaths.size() && !boldPaths[i].empty()) member.bold = LoadFace(boldPaths[i]);
        family.members.push_back(member);
    }
    return family;
}

void FontLibrary::AddFamily(const FontFamily& family) {
    for (FontFamily& existing : impl_->families) {
        if (existing.name == family.name) {
            existing = family;
            return;
        }
    }
    impl_->families.push_back(family);
}

const FontFamily* FontLibrary::FindFamily(std::string_view name) const {
    // Components that name no font take the first family.
    if (name.empty()) return impl_->families.empty() ? nullptr : &impl_->families.front();
    for (const FontFamily& family : impl_->families)
        if (family.name == name) return &family;
    return nullptr;
}

std::string FontLibrary::FaceName(FaceId id) const {
    FT_Face f = impl_->Get(id).ft;
    return fmt::format("{} {}", f->family_name ? f->family_name : "?", f->style_name ? f->style_name : "");
}

bool FontLibrary::HasCharacter(FaceId id, char32_t cp) const {
    return FT_Get_Char_Index(impl_->Get(id).ft, cp) != 0;
}

FaceMetrics FontLibrary::Metrics(FaceId id, float pixelSize) const {
    FT_Face f = impl_->Get(id).ft;
    float scale = pixelSize / static_cast<float>(f->units_per_EM);
    FaceMetrics m;
    m.ascender = static_cast<float>(f->ascender) * scale;
    m.descender = -static_cast<float>(f->descender) * scale;
    m.lineHeight = std::max(static_cast<float>(f->height) * scale, m.ascender + m.descender);
    return m;
}

float FontLibrary::EmboldenStrength(int pixelSize) {
    return std::round(static_cast<float>(pixelSize) * 64.0f / 24.0f) / 64.0f;
}

std::vector<ShapedGlyph> FontLibrary::Shape(FaceId id, int pixelSize, std::string_view text, std::size_t start,
                                            std::size_t end, std::string_view script, bool rightToLeft,
                                            std::string_view language, bool embolden) const {
    Face& face = impl_->Get(id);
    // The whole text is context for shaping, so it is part of the key; long texts are shaped afresh.
    constexpr std::size_t kMaxCachedText = 256;
    constexpr std::size_t kMaxCachedRuns = 128;
    std::string key;
    if (text.size() <= kMaxCachedText) {
        key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|", id, pixelSize, start, end, script, rightToLeft ? 1 : 0,
                          embolden ? 1 : 0, language);
        key.append(text);
        auto found = impl_->shaped.find(key);
        if (found != impl_->shaped.end()) return found->second;
    }
    hb_buffer_t* buf = impl_->buffer;
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                       static_cast<int>(end - start));
    hb_buffer_set_script(buf, hb_script_from_string(script.data(), static_cast<int>(script.size())));
    hb_buffer_set_direction(buf, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_language(buf, language.empty()
                                    ? hb_language_get_default()
                                    : hb_language_from_string(language.data(), static_cast<int>(language.size())));
    int scale = std::clamp(pixelSize, 1, kMaxPixelSize) * 64;
    hb_font_set_scale(face.hbFont, scale, scale);
    // Lining figures: the Latin face's default old-style digits make "1" read as "I" and "0" as "o" in counters and
    // damage numbers. Faces without the feature ignore it.
    static const hb_feature_t kLiningFigures{HB_TAG('l', 'n', 'u', 'm'), 1, HB_FEATURE_GLOBAL_START,
                                             HB_FEATURE_GLOBAL_END};
    hb_shape(face.hbFont, buf, &kLiningFigures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    float extra = embolden ? EmboldenStrength(pixelSize) : 0.0f;
    std::vector<ShapedGlyph> out(count);
    for (unsigned i = 0; i < count; ++i) {
        out[i].glyph = info[i].codepoint;
        out[i].cluster = info[i].cluster;
        out[i].advance = static_cast<float>(pos[i].x_advance) / 64.0f;
        if (out[i].advance > 0) out[i].advance += extra;
        out[i].xOffset = static_cast<float>(pos[i].x_offset) / 64.0f;
        out[i].yOffset = static_cast<float>(pos[i].y_offset) / 64.0f;
    }
    if (!key.empty()) {
        if (impl_->shapedOrder.size() >= kMaxCachedRuns) {
            impl_->shaped.erase(impl_->shapedOrder.front());
            impl_->shapedOrder.pop_front();
        }
        impl_->shaped.emplace(key, out);
        impl_->shapedOrder.push_back(std::move(key));
    }
    return out;
}

GlyphImage FontLibrary::Impl::Rasterise(const GlyphKey& key) {
    Face& face = Get(key.face);
    SetSize(key.face, std::clamp(key.pixelSize, 1, kMaxPixelSize));
    if (FT_Load_Glyph(face.ft, key.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return {};
    FT_GlyphSlot slot = face.ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return {};
    if (key.embolden) {
        auto strength = static_cast<FT_Pos>(std::lround(EmboldenStrength(key.pixelSize) * 64.0f));
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return {};
    if (key.outline > 0) {
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(key.outline * 64.0f)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_Stroke(&glyph, stroker, 1);
    }
    GlyphImage image;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        image.left = bitmapGlyph->left;
        image.top = bitmapGlyph->top;
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const std::uint8_t* rows = bitmap.buffer;
            int pitch = bitmap.pitch;
            if (pitch < 0) rows -= static_cast<std::ptrdiff_t>(pitch) * (bitmap.rows - 1);
            if (auto slotInAtlas =
                    atlas.Add(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), rows, pitch)) {
                image.page = slotInAtlas->page;
                image.rect = slotInAtlas->rect;
            }
        }
    }
    FT_Done_Glyph(glyph);
    return image;
}

const GlyphImage& FontLibrary::Glyph(const GlyphKey& key) {
    std::uint64_t packed = key.Packed();
    auto found = impl_->glyphs.find(packed);
    if (found != impl_->glyphs.end()) return found->second;
    return impl_->glyphs.emplace(packed, impl_->Rasterise(key)).first->second;
}

void FontLibrary::Precache(const FontFamily& family, std::string_view text, int pixelSize, bool bold, float outline,
                           std::string_view language) {
    ShapeSpan span{0, text.size(), pixelSize, bold};
    for (const ShapedRun& run : ShapeText(*this, family, text, {&span, 1}, language)) {
        for (const ShapedGlyph& g : run.glyphs) {
            Glyph({run.face, g.glyph, run.pixelSize, 0, run.embolden});
            if (outline > 0) Glyph({run.face, g.glyph, run.pixelSize, outline, run.embolden});
        }
    }
}

GlyphAtlas& FontLibrary::Atlas() {
    return impl_->atlas;
}
const GlyphAtlas& FontLibrary::Atlas() const {
    return impl_->atlas;
}
std::size_t FontLibrary::CachedGlyphCount() const {
    return impl_->glyphs.size();
}

}  // namespace plat
