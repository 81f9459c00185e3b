// Shared by the report window's tests: real zip archives written with the toolkit, and one
// measurement database on the test server with records whose values the tests know.
#ifndef QV_TESTS_PRINTING_REPORT_FIXTURE_H
#define QV_TESTS_PRINTING_REPORT_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "ibpp/ibpp.h"

namespace reporttest {

// ---- files -----------------------------------------------------------------------------

// One entry of a zip archive; a name ending in "/" is a folder entry.
struct ZipEntry {
    std::string name;
    std::string content;
};

// Writes a zip archive of the entries, in order.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);
// The bytes of such an archive.
std::string ZipBytes(const std::vector<ZipEntry>& entries);
// An archive's bytes with the entries' checksums altered, in the local headers and in the
// central directory.
std::string WithBadChecksums(std::string zip);
// An archive's bytes whose entry'th entry's compressed data begins with a block of the
// reserved type.
std::string WithBrokenStream(std::string zip, size_t entry);
// A valid PNG of width x height black pixels, one bit each: a real picture, whose rows of
// zeros compress to about a thousandth of their size.
std::string BlackPng(uint32_t width, uint32_t height);
// The side of a square picture bomb: 400 million pixels, gigabytes once decoded, from a
// file of about 50 KB.
const uint32_t kBombSide = 20000;
bool FileExists(const std::string& path);
// The plain names of the files in folder, sorted.
std::vector<std::string> FileNames(const std::string& folder);
// A new, empty folder of this test process, ending in "/".
std::string NewFolder(const std::string& stem);

inline wxString Wx(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }
inline std::string Utf8(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// ---- the measurement database ----------------------------------------------------------

// The records the tests print, with the values stored in them.
struct Records {
    std::string path;            // database path on the test server
    int full = 0;                // every column set, see below
    int empty = 0;               // SERIAL "A17" and GROUP_ID 0; every other column NULL
    int unreadable = 0;          // like full, and CHECKED (BOOLEAN) set: the layer cannot read it
    int types = 0;               // the ID of the filled VALUE_TYPES row; ID types + 1 is all NULL
    int springForward = 0;       // taken at 02:30:00 on 31 March 2024, an hour that the
                                 // clocks of central Europe skip
};

// The full record.
extern const char* const kFullSerial;        // "12345678"
extern const char* const kFullNote;          // holds markup
extern const char* const kFullRemark;        // holds a token and the word vec_graph
extern const char* const kFullOperator;      // non-ASCII text
const int kFullMode = 3;
const float kFullTemperature = 2.5f;
// 11 June 2024 09:30:00, and the download 12 June 2024 18:05:09.
wxDateTime FullDateTime();
wxDateTime FullDownloaded();
// The day of the sample's graph data, and the serial whose walk it shows.
wxDateTime GraphDay();

// The test database: built on first use (the default sample plus the records above, and
// a table VALUE_TYPES of the other column types), and the global DB connected to it.
const Records& TestRecords();

// The record of id from "SELECT * FROM <table> WHERE ID=?", fetched; the statement keeps
// its transaction open.
IBPP::Statement FetchRecord(const std::string& table, int id);

}  // namespace reporttest

#endif
