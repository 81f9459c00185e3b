// Text in the encoding of the process's locale, re-encoded as UTF-8.
#include "ibpp/impl.h"

#include <cerrno>

#include <iconv.h>
#include <langinfo.h>

namespace IBPP {

namespace {

// Owns one conversion descriptor for the length of a call.
class Converter {
public:
    explicit Converter(const char* from) : cd_(iconv_open("UTF-8", from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

bool IsAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

std::string LocaleToUtf8(const std::string& text, const char* context)
{
    // Every locale's character set agrees with ASCII, which is UTF-8 as it stands.
    if (IsAscii(text))
        return text;
    const Converter converter(nl_langinfo(CODESET));
    if (!converter.ok())
        throw LogicException(context, "The character set of the current locale is unknown.");

    std::string in = text;
    // A character of any locale takes at most four bytes in UTF-8.
    std::string out(in.size() * 4, '\0');
    char* inAt = in.data();
    size_t inLeft = in.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    if (iconv(converter.get(), &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) ||
        iconv(converter.get(), nullptr, nullptr, &outAt, &outLeft) == static_cast<size_t>(-1)) {
        throw LogicException(context, errno == EILSEQ || errno == EINVAL
                                          ? "A login text is not valid in the character set "
                                            "of the current locale."
                                          : "A login text could not be converted to UTF-8.");
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace IBPP
