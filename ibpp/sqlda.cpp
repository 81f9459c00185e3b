// The descriptor areas through which statements exchange values with the engine.
#include "ibpp/impl.h"

#include <cstring>

namespace IBPP {

namespace {

// Sizes and owns the memory behind an XSQLDA: Resize rebuilds the area empty, the engine's
// description then sets the lengths, and AllocateBuffers or Reserve points entries at their own
// buffers and null indicators. Sizes are rounded up to whole max_align_t units, which keeps each
// buffer aligned for the value it holds.
size_t Units(size_t bytes)
{
    return (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
}

}  // namespace

void Sqlda::Resize(int count)
{
    if (count < 1)
        count = 1;
    storage_.assign(Units(XSQLDA_LENGTH(count)), std::max_align_t{});
    std::memset(storage_.data(), 0, storage_.size() * sizeof(std::max_align_t));
    XSQLDA* area = get();
    area->version = SQLDA_VERSION1;
    area->sqln = static_cast<ISC_SHORT>(count);
    buffers_.assign(count, {});
    indicators_.assign(count, 0);
}

char* Sqlda::Reserve(int index, size_t bytes)
{
    std::vector<std::max_align_t>& buffer = buffers_[index];
    buffer.resize(Units(bytes == 0 ? 1 : bytes));
    XSQLVAR& var = Var(index);
    // Resizing may move the buffer, so sqldata is set again on every call.
    var.sqldata = reinterpret_cast<ISC_SCHAR*>(buffer.data());
    var.sqlind = &indicators_[index];
    return var.sqldata;
}

void Sqlda::AllocateBuffers()
{
    for (int i = 0; i < Count(); ++i) {
        const XSQLVAR& var = Var(i);
        size_t bytes = static_cast<unsigned short>(var.sqllen);
        if ((var.sqltype & ~1) == SQL_VARYING)
            bytes += sizeof(ISC_SHORT);
        Reserve(i, bytes);
        indicators_[i] = 0;
    }
}

bool Sqlda::IsNull(int index) const
{
    const XSQLVAR& var = Var(index);
    // The low bit of sqltype marks a nullable value; without it the indicator is not consulted.
    return (var.sqltype & 1) != 0 && var.sqlind != nullptr && *var.sqlind == -1;
}

}  // namespace IBPP
