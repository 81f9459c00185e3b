/*
 * Makes the inputs of the report tests: zip archives, whole or deliberately damaged, PNG pictures
 * assembled chunk by chunk, and one database of known records. Archives are written to disk by the
 * toolkit and read back as bytes, and the damaging functions then patch those bytes at fixed
 * offsets from the record signatures. The database is built when TestRecords is first called,
 * which also connects the global DB; FetchRecord makes that call itself, so tests may use it
 * without preparation. Setup failures are mostly thrown as runtime_error.
 */
#include "tests/printing/report_fixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "host/sample_database.h"
#include "plugin/globals.h"
#include "tests/support/database_object.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"

namespace reporttest {

// ---- files -----------------------------------------------------------------------------

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    wxFFileOutputStream file(Wx(path), wxT("wb"));
    if (!file.IsOk())
        throw std::runtime_error("cannot create " + path);
    wxZipOutputStream zip(file);
    for (const ZipEntry& entry : entries) {
        // The empty check comes first because back() on an empty string is undefined. A folder
        // entry's content is ignored.
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        const bool ok = folder ? zip.PutNextDirEntry(Wx(entry.name))
                               : zip.PutNextEntry(Wx(entry.name)) &&
                                     zip.WriteAll(entry.content.data(), entry.content.size());
        if (!ok)
            throw std::runtime_error("cannot add " + entry.name + " to " + path);
    }
    // The zip has to close before the file beneath it, since closing it writes the central
    // directory.
    if (!zip.Close() || !file.Close())
        throw std::runtime_error("cannot finish " + path);
}

std::string ZipBytes(const std::vector<ZipEntry>& entries)
{
    const std::string path = NewFolder("zip") + "template.zip";
    WriteZip(path, entries);
    return qvtest::ReadFile(path);
}

namespace {

// The offsets of every occurrence of a zip record's signature in the archive's bytes.
std::vector<size_t> Signatures(const std::string& zip, const char* signature)
{
    std::vector<size_t> found;
    for (size_t at = zip.find(signature, 0, 4); at != std::string::npos;
         at = zip.find(signature, at + 4, 4))
        found.push_back(at);
    return found;
}

// Reads two bytes, low one first: 0x34 0x12 gives 0x1234. The casts to unsigned char keep bytes
// from 0x80 up from being sign-extended into the upper bits. The caller must ensure that at + 1 is
// inside the string.
size_t Le16(const std::string& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

std::string WithBadChecksums(std::string zip)
{
    // Offset 14 of a local header, and offset 16 of a central directory record below, hold the
    // lowest byte of the CRC-32. XOR with a nonzero value is certain to change it, and using the
    // same value in both places keeps two equal copies equal.
    for (size_t at : Signatures(zip, "PK\x03\x04"))
        zip[at + 14] = static_cast<char>(zip[at + 14] ^ 0x5a);
    for (size_t at : Signatures(zip, "PK\x01\x02"))
        zip[at + 16] = static_cast<char>(zip[at + 16] ^ 0x5a);
    return zip;
}

std::string WithBrokenStream(std::string zip, size_t entry)
{
    // Entries count from zero in archive order, folders included; at() throws out_of_range when
    // there are too few.
    const size_t header = Signatures(zip, "PK\x03\x04").at(entry);
    // The data follows 30 fixed bytes, the name and the extra field, whose lengths stand at
    // offsets 26 and 28: a 12-character name without extra field puts it 42 bytes after the
    // header's start. The low three bits of 0xff mean "last block, type 3", the type deflate
    // reserves. This needs a deflated entry; in a stored one it merely changes a content byte.
    zip[header + 30 + Le16(zip, header + 26) + Le16(zip, header + 28)] = '\xff';
    return zip;
}

namespace {

// Highest byte first, as PNG stores its integers: 20000 (0x4E20) becomes 00 00 4E 20.
void AppendBe32(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xff);
}

// A chunk: its length, its type and data, and the CRC of type and data.
void AppendChunk(std::string& png, const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    // The length counts the data alone, while the CRC also covers the type. An empty IEND thus has
    // length 0 but still a CRC over four bytes.
    AppendBe32(png, static_cast<uint32_t>(data.size()));
    png += body;
    AppendBe32(png, static_cast<uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                              static_cast<uInt>(body.size()))));
}

// The rows, each of one filter byte (none) and rowBytes - 1 zero bytes, compressed in a
// zlib stream row by row, so that a huge picture never lies uncompressed in memory.
std::string CompressedZeroRows(size_t rowBytes, uint32_t rows)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot start zlib");
    std::string row(rowBytes, '\0');
    std::string compressed;
    char buffer[64 * 1024];
    // One pass more than there are rows: the last has no input and only finishes the stream, so
    // zero rows still give a complete one.
    for (uint32_t r = 0; r <= rows; r++) {
        const bool last = r == rows;
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef*>(&row[0]);
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until it leaves room. By then it has also consumed the row, which the next pass
        // can reuse.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return compressed;
}

}  // namespace

std::string BlackPng(uint32_t width, uint32_t height)
{
    std::string header;
    AppendBe32(header, width);
    AppendBe32(header, height);
    // Bit depth 1, grey; deflate, adaptive filtering, not interlaced.
    header += std::string("\x01\x00\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    // A row is its filter byte plus the pixels rounded up to whole bytes: width 9 takes 1 + 2 = 3
    // bytes, width 20000 takes 2501. Widening to size_t first keeps width + 7 from wrapping in 32
    // bits.
    AppendChunk(png, "IDAT", CompressedZeroRows(1 + (size_t(width) + 7) / 8, height));
    AppendChunk(png, "IEND", "");
    return png;
}

bool FileExists(const std::string& path)
{
    return std::filesystem::is_regular_file(path);
}

std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string NewFolder(const std::string& stem)
{
    // One counter serves all stems, so "zip-0" may be followed by "page-1". It restarts with the
    // process, hence the removal of any folder already bearing the name.
    static std::atomic<int> counter{0};
    const std::filesystem::path folder = std::filesystem::path(qvtest::ScratchDir()) /
                                         (stem + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

// ---- the measurement database ----------------------------------------------------------

const char* const kFullSerial = "12345678";
const char* const kFullNote = "Outcrop <b>granite</b> boulder";
const char* const kFullRemark = "$(SERIAL) vec_graph";
const char* const kFullOperator = "Ji\xC5\x99\xC3\xAD Nov\xC3\xA1k";   // Jiří Novák

// Must stay equal to the timestamp Build stores in the full record; likewise FullDownloaded.
wxDateTime FullDateTime()
{
    return wxDateTime(11, wxDateTime::Jun, 2024, 9, 30, 0);
}

wxDateTime FullDownloaded()
{
    return wxDateTime(12, wxDateTime::Jun, 2024, 18, 5, 9);
}

wxDateTime GraphDay()
{
    return wxDateTime(11, wxDateTime::Jun, 2024);
}

namespace {

void Run(qvsample::SampleDatabase& db, const std::string& sql)
{
    IBPP::StatementFactory(db.Database(), db.Transaction())->Execute(sql);
}

Records Build()
{
    Records records;
    records.path = qvtest::NewDatabasePath("report");
    qvsample::SampleDatabase db(qvtest::ServerTarget(records.path));
    db.FillDefaultSample();

    qvsample::Measurement full;
    full.serial = std::string(kFullSerial);
    full.dateTime = IBPP::Timestamp(2024, 6, 11, 9, 30, 0);
    full.groupId = 1;
    full.note = std::string(kFullNote);
    full.remark = std::string(kFullRemark);
    full.mode = kFullMode;
    full.temperature = kFullTemperature;
    full.operatorName = std::string(kFullOperator);
    full.downloaded = IBPP::Timestamp(2024, 6, 12, 18, 5, 9);
    records.full = db.AddMeasurement(full);

    qvsample::Measurement empty;
    empty.serial = std::string("A17");
    empty.mode.reset();
    empty.temperature.reset();
    empty.operatorName.reset();
    records.empty = db.AddMeasurement(empty);

    // A second row with the values of full, so that CHECKED, set below, is what tells the two
    // apart besides the ID.
    records.unreadable = db.AddMeasurement(full);

    qvsample::Measurement springForward;
    springForward.dateTime = IBPP::Timestamp(2024, 3, 31, 2, 30, 0);
    springForward.downloaded = IBPP::Timestamp(2024, 3, 31, 2, 59, 59);
    records.springForward = db.AddMeasurement(springForward);
    db.Commit();

    Run(db, "ALTER TABLE DB_MEAS ADD CHECKED BOOLEAN");
    Run(db, "CREATE TABLE VALUE_TYPES (ID INTEGER, S SMALLINT, B BIGINT, D DOUBLE PRECISION,"
            " DT DATE, TM TIME, BL BLOB SUB_TYPE TEXT, AR INTEGER[3])");
    // Firebird makes the new column and table usable once their DDL is committed, so the
    // statements that fill them have to come after this.
    db.Commit();
    Run(db, "UPDATE DB_MEAS SET CHECKED = TRUE WHERE ID = " +
                std::to_string(records.unreadable));
    records.types = 1;
    // The BIGINT is 2^53 + 1, which a double cannot hold: a detour through one would yield
    // 9007199254740992. The ID must match records.types, and the next row's must be one higher.
    Run(db, "INSERT INTO VALUE_TYPES (ID, S, B, D, DT, TM, BL) VALUES (1, -7, 9007199254740993,"
            " 3.14159, '2024-06-11', '07:08:09', 'a text blob')");
    Run(db, "INSERT INTO VALUE_TYPES (ID) VALUES (2)");
    db.Close();

    if (qvtest::ConnectToServer(DB, records.path) != DBERR_NONE)
        throw std::runtime_error("the report test database does not connect");
    return records;
}

// The global connection goes before the toolkit and the client library do.
class DisconnectAtTheEnd : public testing::Environment {
public:
    void TearDown() override { DB.DisconnectDatabase(); }
};

// Registered during static initialisation, before the tests run; googletest takes ownership and
// deletes the object.
testing::Environment* const disconnectAtTheEnd =
    testing::AddGlobalTestEnvironment(new DisconnectAtTheEnd);

}  // namespace

const Records& TestRecords()
{
    // Built once per process. If Build throws, the static stays uninitialised and the next call
    // tries again.
    static const Records records = Build();
    return records;
}

IBPP::Statement FetchRecord(const std::string& table, int id)
{
    // Called for its effect: DB must be connected before a transaction can be started on it.
    TestRecords();
    IBPP::Transaction transaction = IBPP::TransactionFactory(DB.Database);
    transaction->Start();
    IBPP::Statement record = IBPP::StatementFactory(DB.Database, transaction);
    // A parameter can stand for a value but not for a table name, so the table is concatenated and
    // the ID bound.
    record->Prepare("SELECT * FROM " + table + " WHERE ID=?");
    record->Set(1, id);
    record->Execute();
    if (!record->Fetch())
        throw std::runtime_error("no row " + std::to_string(id) + " in " + table);
    return record;
}

}  // namespace reporttest
