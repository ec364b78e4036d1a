// The update channel's document (LatestInfo::parse) and the version rules. A document is
// either refused with its short reason or read into an offer whose every field holds what a
// check relies on; version comparison is a consistent order on whatever it accepts.

#include "fuzz_support.h"

#include "services/update_service.h"

#include <cctype>
#include <string>

using namespace orlix;

namespace {

bool isSha256(const std::string& text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f'))
            return false;
    }
    return true;
}

void checkFile(const UpdateFile& file, const char* which)
{
    if (file.name.empty() || !fuzz::isUtf8(file.name))
        fuzz::broken("a file name is present and readable", which);
    if (!isSha256(file.sha256))
        fuzz::broken("sha256 is 64 lower-case hexadecimal digits", file.sha256);
    if (file.bytes <= 0)
        fuzz::broken("a file's size is above 0", std::to_string(file.bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const LatestInfo info = LatestInfo::parse(text);
        if (info.versionCode <= 0)
            fuzz::broken("an offer's build number is above 0", std::to_string(info.versionCode));
        if (info.version.empty() || !fuzz::isUtf8(info.version))
            fuzz::broken("an offer names its version", info.version);
        if (!fuzz::isUtf8(info.released))
            fuzz::broken("the release date is readable", info.released);
        checkFile(info.android, "android");
        if (info.windows)
            checkFile(*info.windows, "windows");
        (void)isNewer(info);
    } catch (const UpdateFormatError& error) {
        if (std::string(error.what()).empty())
            fuzz::broken("a refusal names its reason", text);
    }

    // Two versions from the input's halves: the comparison is antisymmetric and reflexive.
    const std::string a = text.substr(0, text.size() / 2);
    const std::string b = text.substr(text.size() / 2);
    const std::optional<int> ab = compareVersions(a, b);
    const std::optional<int> ba = compareVersions(b, a);
    if (ab.has_value() != ba.has_value() || (ab && *ab != -*ba))
        fuzz::broken("compareVersions(a, b) is -compareVersions(b, a)", a + " | " + b);
    if (ab && compareVersions(a, a) != 0)
        fuzz::broken("a version equals itself", a);
    return 0;
}
