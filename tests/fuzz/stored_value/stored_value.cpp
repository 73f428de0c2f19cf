// A stored key or password as the files hold it, decoded; a plain text
// encoded and decoded back; an INI integer, a stored time and a stored
// address; a bounded copy.
#include "app/StoreText.h"
#include "app/StoredValue.h"
#include "../FuzzCheck.h"
#include <cstdint>
#include <cstdio>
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

    // A time or address that reads is written back the same way and reads the same.
    unsigned short t[6];
    if (ParseStoreTimeFields(text, t)) {
        char back[32];
        std::snprintf(back, sizeof(back), "%04d%02d%02d%02d%02d%02d", t[0], t[1], t[2], t[3], t[4], t[5]);
        FUZZ_CHECK(text == back);
    }
    unsigned char a[4], again[4];
    if (ParseDottedOctets(text, a)) {
        char back[16];
        std::snprintf(back, sizeof(back), "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
        FUZZ_CHECK(ParseDottedOctets(back, again) && std::memcmp(a, again, 4) == 0);
        FUZZ_CHECK(text.size() <= 15 && text.find_first_not_of("0123456789.") == std::string::npos);
    }

    size_t width = size ? data[0] % 70 : 0;
    std::vector<char> field(width + 1, 'x');
    CopyBounded(width ? field.data() : nullptr, width, text);
    if (width) FUZZ_CHECK(std::strlen(field.data()) == (text.size() < width ? text.size() : 0) || text.find('\0') < width);
    return 0;
}
