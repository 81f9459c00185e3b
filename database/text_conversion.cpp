// Conversions between the toolkit's wide strings and the database library's byte strings.
#include "database/database.h"

wxString std2wx(const std::string& text, wxMBConv* conv)
{
    if (text.empty())
        return wxString();
    // The byte string is taken up to its first zero byte; a sequence the converter
    // rejects gives the empty string.
    return wxString(text.c_str(), *conv);
}

std::string wx2std(const wxString& text, wxMBConv* conv)
{
    if (text.empty())
        return std::string();
    // A character the converter cannot represent makes the whole text empty: a partly
    // converted login or path would address something else than the user meant.
    const wxScopedCharBuffer bytes = text.mb_str(*conv);
    if (bytes.data() == nullptr || bytes.length() == 0)
        return std::string();
    return std::string(bytes.data(), bytes.length());
}
