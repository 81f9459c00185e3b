// Small file and text helpers of the tests: whole files read and written byte for byte,
// and the host's wide strings made from UTF-8.
#ifndef QV_TESTS_SUPPORT_FILES_H
#define QV_TESTS_SUPPORT_FILES_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/string.h>

namespace qvtest {

// The whole file; empty when it does not exist.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A wide string of the host's kind.
inline std::wstring Wide(const std::string& utf8)
{
    return wxString::FromUTF8(utf8).ToStdWstring();
}

}  // namespace qvtest

#endif
