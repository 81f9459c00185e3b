// Small file and text helpers of the tests: whole files read and written byte for byte,
// and the host's wide strings made from UTF-8.
#ifndef QV_TESTS_SUPPORT_FILES_H
#define QV_TESTS_SUPPORT_FILES_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <wx/string.h>

namespace qvtest {

// The whole file. A file that cannot be read throws: a test never mistakes a missing
// file for an empty one.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the file's content with bytes; throws when it cannot be written.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A wide string of the host's kind.
inline std::wstring Wide(const std::string& utf8)
{
    return wxString::FromUTF8(utf8).ToStdWstring();
}

}  // namespace qvtest

#endif
