/*
 * Compares UTF-8 words through an ICU collator that is opened once per object and closed with it.
 */
#include "platform/text/collation.h"

#include <unicode/ucol.h>

namespace plat {

struct WordCollator::Library {
    UCollator* collator = nullptr;
};

WordCollator::WordCollator() : library_(std::make_unique<Library>()) {
    UErrorCode status = U_ZERO_ERROR;
    library_->collator = ucol_open("", &status);
    // Null is the mark of a failed open, which Compare and the destructor both test.
    if (U_FAILURE(status)) library_->collator = nullptr;
}

WordCollator::~WordCollator() {
    if (library_->collator) ucol_close(library_->collator);
}

int WordCollator::Compare(std::string_view a, std::string_view b) const {
    // Byte order puts "Z" before "a", since capitals have the lower codes.
    if (!library_->collator) return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = ucol_strcollUTF8(library_->collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                               static_cast<int32_t>(b.size()), &status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace plat
