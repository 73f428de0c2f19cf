// A stored key or password as the files hold it, decoded; a plain text
// encoded and decoded back; an INI integer; a bounded copy.
#include "app/StoredValue.h"
#include "../FuzzCheck.h"
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);

    std::string plain = DecodeStoredValue(text);
    FUZZ_CHECK(plain.size() <= kStoredValueMaxBytes && plain.find('\0') == std::string::npos);
    FUZZ_CHECK(DecodeStoredValue(EncodeStoredValue(plain)) == plain);

    std::string stored = EncodeStoredValue(text);
    FUZZ_CHECK(stored.size() == 2 * std::min(text.size(), kStoredValueMaxBytes));
    FUZZ_CHECK(DecodeStoredValue(stored) == text.substr(0, std::min(text.find('\0'), kStoredValueMaxBytes)));

    (void)ParseIniInt(text.c_str());

    size_t width = size ? data[0] % 70 : 0;
    std::vector<char> field(width + 1, 'x');
    CopyBounded(width ? field.data() : nullptr, width, text);
    if (width) FUZZ_CHECK(std::strlen(field.data()) == std::min(text.size(), width - 1) || text.find('\0') < width);
    return 0;
}
