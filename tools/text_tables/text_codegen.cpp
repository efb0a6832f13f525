/*
 * Turns parsed text tables into the C++ of a typed lookup class, returned as two strings that the
 * caller writes to disk. Generate sorts the English entries into three kinds of accessor, builds
 * the header from those groups, then builds the source with one array a language and the accessor
 * bodies. Literal quotes keys and texts, and Signature spells a parameter list the same way in
 * declarations and definitions. Key and parameter names go into the output unescaped, so their
 * form and IsReservedName have to be checked before the result is used.
 */
#include "text_codegen.h"

#include <set>

#include "text_checks.h"

namespace texttables {

namespace {

// Control characters other than newline become three-digit octal escapes, because an octal escape
// ends after three digits while a hex escape would swallow hex digits that follow: a tab before
// "1" becomes \0111, read back as the tab and then 1. The loop variable is unsigned so that UTF-8
// bytes from 0x80 up do not count as below 0x20 where char is signed; they pass through unchanged.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buffer[8];
            // The backslash, three digits and the terminator take five of the eight bytes.
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// These keys get a plain accessor and a second one that formats a float of seconds. Generate asks
// this before it looks at declaresParameters, so a parameter list on such a key does not shape its
// accessors. A key added here also needs its Format name in IsReservedName.
bool IsFormatKey(const std::string& key) {
    return key == "MinutePrecision" || key == "HourPrecision";
}

// The list "int amount, string name" becomes "int amount, std::string_view name"; no parameters
// give an empty string. Any type but "int" is written as a string view, which relies on
// ParseParameters admitting just "int" and "string".
std::string Signature(const Entry& e) {
    std::string out;
    for (auto& p : e.parameters) {
        if (!out.empty()) out += ", ";
        out += (p.type == "int" ? "int " : "std::string_view ") + p.name;
    }
    return out;
}

}  // namespace

// A key becomes a member function of ILang and Lang, so a name in this set would clash with
// another member, a class name or a keyword. The match is exact and case-sensitive: "default" is
// refused, "Default" is not. The set is built on the first call and kept. It also holds names that
// Generate itself writes, such as BuiltInLanguages and the two Format accessors, so a new fixed
// public member there belongs here too.
bool IsReservedName(const std::string& key) {
    static const std::set<std::string> names{"Get",
                                             "GetLanguage",
                                             "Language",
                                             "SetLanguage",
                                             "HasLanguage",
                                             "HasKey",
                                             "GetFromLanguage",
                                             "GetInContext",
                                             "GetOrEmpty",
                                             "FormKey",
                                             "Register",
                                             "UsedKeys",
                                             "GetAmountOfSupportedLanguages",
                                             "Languages",
                                             "DefaultLanguage",
                                             "SetSupportedLanguages",
                                             "SystemLanguageMapping",
                                             "MissingText",
                                             "Format",
                                             "Replace",
                                             "AddTable",
                                             "TableOf",
                                             "Destroy",
                                             "IsDestroyed",
                                             "OwnerScope",
                                             "Describe",
                                             "InjectSlots",
                                             "OnDestroyed",
                                             "Lang",
                                             "ILang",
                                             "BuiltInLanguages",
                                             "CatalogueKeys",
                                             "FormatMinutePrecision",
                                             "FormatHourPrecision",
                                             "alignas",
                                             "alignof",
                                             "and",
                                             "asm",
                                             "auto",
                                             "bool",
                                             "break",
                                             "case",
                                             "catch",
                                             "char",
                                             "class",
                                             "const",
                                             "continue",
                                             "default",
                                             "delete",
                                             "do",
                                             "double",
                                             "else",
                                             "enum",
                                             "explicit",
                                             "export",
                                             "extern",
                                             "false",
                                             "float",
                                             "for",
                                             "friend",
                                             "goto",
                                             "if",
                                             "inline",
                                             "int",
                                             "long",
                                             "mutable",
                                             "namespace",
                                             "new",
                                             "not",
                                             "operator",
                                             "or",
                                             "private",
                                             "protected",
                                             "public",
                                             "register",
                                             "return",
                                             "short",
                                             "signed",
                                             "sizeof",
                                             "static",
                                             "struct",
                                             "switch",
                                             "template",
                                             "this",
                                             "throw",
                                             "true",
                                             "try",
                                             "typedef",
                                             "typename",
                                             "union",
                                             "unsigned",
                                             "using",
                                             "virtual",
                                             "void",
                                             "volatile",
                                             "while",
                                             "xor"};
    return names.contains(key);
}

Generated Generate(const TextFile& english, const std::vector<TextFile>& files) {
    // The groups point into english.entries, which must stay unchanged during the call, and keep
    // the order of the English file.
    std::vector<const Entry*> properties, methods, formats;
    for (auto& e : english.entries) {
        // Each entry lands in one group. The flag, not the number of parameters, makes a method,
        // so "Key() = text" becomes one without arguments whose text still goes through Replace.
        if (IsFormatKey(e.key))
            formats.push_back(&e);
        else if (e.declaresParameters)
            methods.push_back(&e);
        else
            properties.push_back(&e);
    }
    Generated g;
    // A reference into the result, as is s below, so appending to it fills g directly.
    std::string& h = g.header;
    h += "// Generated from content/texts by tools/text_tables at build time; edit the text files instead.\n";
    h += "#pragma once\n\n#include <string>\n#include <string_view>\n#include <utility>\n#include <vector>\n\n";
    h += "#include \"game/localization/lang_base.h\"\n\nnamespace Harrowdel {\n\n";
    h += "// The text lookup with one member per text key: properties, then the accessors that take values.\n";
    // The base is virtual so that a class reaching ILangBase virtually by another path as well
    // shares a single ILangBase object.
    h += "class ILang : public virtual kestrel::ILangBase {\n  public:\n";
    for (auto* e : properties) h += "    virtual std::string " + e->key + "() = 0;\n";
    for (auto* e : methods) h += "    virtual std::string " + e->key + "(" + Signature(*e) + ") = 0;\n";
    // MinutePrecision, for example, yields MinutePrecision() for the raw text and
    // FormatMinutePrecision(float seconds) for the formatted value.
    for (auto* e : formats) {
        h += "    virtual std::string " + e->key + "() = 0;\n";
        h += "    virtual std::string Format" + e->key + "(float seconds) = 0;\n";
    }
    h += "};\n\n";
    h += "// The game's text class: the built-in tables and the typed accessors.\n";
    h += "class Lang : public kestrel::LangBase, public virtual ILang {\n  public:\n";
    // Runs over all English entries rather than one group, because the accessor bodies of all
    // three kinds look their text up by this constant. A key Gold gives GoldKey = "Gold".
    for (auto& e : english.entries)
        h += "    static constexpr const char* " + e.key + "Key = " + Literal(e.key) + ";\n";
    h += "\n    Lang(bool revertToDefault, kestrel::SystemLanguage defaultSystemLang);\n";
    h += "    // Falls back to English.\n    Lang();\n\n";
    h += "    // The codes of the built-in tables, in the order they are built.\n";
    h += "    static const std::vector<std::string>& BuiltInLanguages();\n";
    h += "    // Every key of the English table, in its order.\n";
    h += "    static const std::vector<std::string_view>& CatalogueKeys();\n\n";
    // These three loops have to mirror the pure virtual ones of ILang: a signature that differs
    // fails to compile because of "override", and one left out leaves Lang abstract.
    for (auto* e : properties) h += "    std::string " + e->key + "() override;\n";
    for (auto* e : methods) h += "    std::string " + e->key + "(" + Signature(*e) + ") override;\n";
    for (auto* e : formats) {
        h += "    std::string " + e->key + "() override;\n";
        h += "    std::string Format" + e->key + "(float seconds) override;\n";
    }
    h += "\n  private:\n    void Fill();\n\n";
    // One list serves all accessors with parameters, which is why their bodies begin by clearing
    // it.
    h += "    std::vector<std::pair<std::string, std::string>> replacements_;\n};\n\n}  // namespace Harrowdel\n";

    std::string& s = g.source;
    s += "// Generated from content/texts by tools/text_tables at build time; edit the text files instead.\n";
    s += "#include \"game/localization/lang.h\"\n\n#include <stdexcept>\n\nnamespace Harrowdel {\n\nnamespace {\n\n";
    s += "struct Text {\n    const char* key;\n    const char* text;\n};\n\n";
    // The code becomes part of the array's name, so it may hold only characters allowed in an
    // identifier: "ptBR" gives k_ptBR, while a hyphen would break the generated source.
    for (auto& file : files) {
        s += "// " + file.path.filename().string() + "\nconst Text k_" + file.code + "[] = {\n";
        for (auto& e : file.entries) s += "    {" + Literal(e.key) + ", " + Literal(e.text) + "},\n";
        s += "};\n\n";
    }
    s += "}  // namespace\n\n";
    s += "Lang::Lang(bool revertToDefault, kestrel::SystemLanguage defaultSystemLang)\n";
    // Fill comes before SetLanguage so that the tables have been added when the default language
    // is selected.
    s +=
        "    : LangBase(revertToDefault, defaultSystemLang) {\n    Fill();\n    SetLanguage(DefaultLanguage());\n}\n\n";
    s += "Lang::Lang() : Lang(true, kestrel::SystemLanguage::English) {}\n\n";
    s += "void Lang::Fill() {\n";
    s += "    auto add = [this](const char* code, const Text* begin, const Text* end) {\n";
    s += "        kestrel::TextTable table;\n";
    s += "        for (const Text* t = begin; t != end; ++t)\n";
    // The generated code tests the flag that emplace returns, so a repeated key stops construction
    // with its name and table instead of being dropped silently.
    s += "            if (!table.emplace(t->key, t->text).second)\n";
    s += "                throw std::logic_error(std::string(\"key \") + t->key + \" is twice in table \" + code);\n";
    s += "        AddTable(code, std::move(table));\n    };\n";
    // A file with code "de" gives add("de", std::begin(k_de), std::end(k_de)). The calls follow
    // the order of files, the same order BuiltInLanguages reports.
    for (auto& file : files)
        s += "    add(" + Literal(file.code) + ", std::begin(k_" + file.code + "), std::end(k_" + file.code + "));\n";
    s += "}\n\n";
    s += "const std::vector<std::string>& Lang::BuiltInLanguages() {\n    static const std::vector<std::string> codes{";
    // The separator goes before each code but the first, so "en" and "de" come out as "en", "de"
    // with no trailing comma.
    for (std::size_t i = 0; i < files.size(); ++i) s += (i ? ", " : "") + Literal(files[i].code);
    s += "};\n    return codes;\n}\n\n";
    s += "const std::vector<std::string_view>& Lang::CatalogueKeys() {\n";
    // The emitted lambda is called on the spot to initialize a function-local static, so the list
    // is built once, on the first call.
    s += "    static const std::vector<std::string_view> keys = [] {\n        std::vector<std::string_view> out;\n";
    // k_en is written out by name, so files must contain the table whose code is "en", or the
    // source does not compile. The views point at string literals and stay valid for the whole
    // run.
    s += "        for (auto& t : k_en) out.push_back(t.key);\n        return out;\n    }();\n    return keys;\n}\n\n";
    for (auto* e : properties) s += "std::string Lang::" + e->key + "() {\n    return Get(" + e->key + "Key);\n}\n\n";
    for (auto* e : methods) {
        // Without the clear, pairs left by an earlier accessor call would be applied to this text
        // as well.
        s += "std::string Lang::" + e->key + "(" + Signature(*e) + ") {\n    replacements_.clear();\n";
        for (auto& p : e->parameters) {
            // The list stores std::string pairs, so an int is converted and a string view is
            // copied into a string of its own.
            std::string value = p.type == "int" ? "std::to_string(" + p.name + ")" : "std::string(" + p.name + ")";
            // For "int amount" this writes replacements_.emplace_back("${amount}",
            // std::to_string(amount)); the first half must match the placeholder as it is spelled
            // in the texts.
            s += "    replacements_.emplace_back(\"${" + p.name + "}\", " + value + ");\n";
        }
        s += "    return Replace(Get(" + e->key + "Key), replacements_);\n}\n\n";
    }
    // The Format body passes the looked-up text to Format together with the seconds and leaves
    // replacements_ alone.
    for (auto* e : formats) {
        s += "std::string Lang::" + e->key + "() {\n    return Get(" + e->key + "Key);\n}\n\n";
        s += "std::string Lang::Format" + e->key + "(float seconds) {\n    return Format(seconds, Get(" + e->key +
             "Key));\n}\n\n";
    }
    s += "}  // namespace Harrowdel\n";
    return g;
}

}  // namespace texttables
