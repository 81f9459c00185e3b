// libFuzzer harness of the template's page: any bytes as "template.html", read, filled
// from a record whose values also come from the input, and written back.
//
// Input: 24 bytes of record values (an integer, a float, a timestamp, the length of a text
// value), then that text value, then the page.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <stdlib.h>

#include <wx/file.h>

#include "printing/qvprint.h"
#include "tests/fuzz/fuzz_app.h"

namespace {

// A one-row record of the four kinds of DB_MEAS columns. The real record comes from the
// server, which a fuzzer cannot ask a million times; only what the filling reads is here.
class FuzzedRecord : public IBPP::IStatement {
public:
    int mode = 0;
    float temperature = 0;
    IBPP::Timestamp taken;
    std::string serial;
    uint8_t nulls = 0;   // bit i: column i + 1 is NULL

    int Columns() override { return 4; }
    const char* ColumnName(int column) override
    {
        static const char* const names[] = {"SERIAL", "MEAS_MODE", "TEMPERATURE", "DATE_TIME"};
        return names[column - 1];
    }
    IBPP::SDT ColumnType(int column) override
    {
        static const IBPP::SDT types[] = {IBPP::sdString, IBPP::sdInteger, IBPP::sdFloat,
                                          IBPP::sdTimestamp};
        return types[column - 1];
    }
    bool IsNull(int column) override { return (nulls >> (column - 1)) & 1; }
    bool Get(int column, std::string& value) override { return Give(column, 1, serial, value); }
    bool Get(int column, int& value) override { return Give(column, 2, mode, value); }
    bool Get(int column, float& value) override { return Give(column, 3, temperature, value); }
    bool Get(int column, IBPP::Timestamp& value) override
    {
        return Give(column, 4, taken, value);
    }
    bool Get(int, int64_t&) override { throw IBPP::WrongType("Get", "BIGINT"); }
    bool Get(int, double&) override { throw IBPP::WrongType("Get", "DOUBLE"); }
    bool Get(int, IBPP::Date&) override { throw IBPP::WrongType("Get", "DATE"); }
    bool Get(int, IBPP::Time&) override { throw IBPP::WrongType("Get", "TIME"); }
    bool Get(int, IBPP::Ptr<IBPP::IArray>&) override { throw IBPP::WrongType("Get", "ARRAY"); }

    void Prepare(const std::string&) override {}
    void Execute() override {}
    void Execute(const std::string&) override {}
    bool Fetch() override { return false; }
    void Set(int, int) override {}
    void Set(int, float) override {}
    void Set(int, double) override {}
    void Set(int, const std::string&) override {}
    void Set(int, const IBPP::Date&) override {}
    void Set(int, const IBPP::Timestamp&) override {}
    void Set(int, const IBPP::Ptr<IBPP::IArray>&) override {}
    void SetNull(int) override {}

private:
    template <class T>
    bool Give(int column, int expected, const T& stored, T& value)
    {
        if (column != expected)
            throw IBPP::WrongType("Get", ColumnName(column));
        if (IsNull(column))
            return true;
        value = stored;
        return false;
    }
};

TQvReportFrame* frame = nullptr;
wxString page;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    qvfuzz::StartToolkit((*argv)[0]);
    frame = new TQvReportFrame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
    char folder[] = "/tmp/qv-fuzz-filling-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    page = wxString(folder) + wxT("/template.html");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 24)
        return 0;
    int32_t mode;
    float temperature;
    std::memcpy(&mode, data, 4);
    std::memcpy(&temperature, data + 4, 4);
    const auto* stamp = data + 8;
    const auto fields = std::make_shared<FuzzedRecord>();
    fields->mode = mode;
    fields->temperature = temperature;
    // Any valid timestamp of the library's range.
    fields->taken = IBPP::Timestamp(1 + (stamp[0] | stamp[1] << 8) % 9999, 1 + stamp[2] % 12,
                                    1 + stamp[3] % 28, stamp[4] % 24, stamp[5] % 60,
                                    stamp[6] % 60);
    fields->nulls = stamp[7];
    const size_t textLength = std::min<size_t>(data[16], size - 24);
    fields->serial.assign(reinterpret_cast<const char*>(data + 24), textLength);
    const char* pageBytes = reinterpret_cast<const char*>(data + 24 + textLength);
    const size_t pageSize = size - 24 - textLength;

    wxFile(page, wxFile::write).Write(pageBytes, pageSize);
    bool notUtf8 = false;
    if (frame->LoadTemplate(page, &notUtf8)) {
        try {
            frame->SubstituteTemplate(IBPP::Statement(fields));
        } catch (const IBPP::Exception&) {
            // The run's to catch; the page stays as far as it was filled.
        }
        frame->SaveReport(page);
    }
    return 0;
}
