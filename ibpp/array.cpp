// Access to the value of an array column: its description, and the reading and writing
// of a whole array at once.
#include "ibpp/impl.h"

#include <cstring>
#include <utility>

namespace IBPP {

namespace {

// The one element type the layer transfers: 32-bit integers, as they are stored, in an
// INTEGER array. A scaled column (NUMERIC, DECIMAL) keeps integers too, but they do not
// mean what they say, and other element types have a width of their own: both are
// refused rather than read or written as something else.
void RequireInt32Elements(ADT type, const ISC_ARRAY_DESC& desc, const char* context,
                          const char* refusal)
{
    if (type != adInt32 || desc.array_desc_dtype != blr_long || desc.array_desc_scale != 0)
        throw WrongType(context, refusal);
}

}  // namespace

// Shared ownership keeps both objects alive as long as the array, but the attachment may still be
// closed or the transaction ended meanwhile, so RequireStarted is asked again before each engine
// call.
ArrayImpl::ArrayImpl(std::shared_ptr<DatabaseImpl> database,
                     std::shared_ptr<TransactionImpl> transaction)
    : database_(std::move(database)), transaction_(std::move(transaction))
{
}

void ArrayImpl::RequireStarted(const char* context) const
{
    if (!database_->Connected())
        throw LogicException(context, "The database is not attached.");
    if (!transaction_->Started())
        throw LogicException(context, "The transaction is not started.");
}

// Until Describe has succeeded, desc_ holds no bounds, element type or length to size a slice
// with.
void ArrayImpl::RequireDescribed(const char* context) const
{
    if (!described_)
        throw LogicException(context, "The array is not described (call Describe first).");
}

void ArrayImpl::Describe(const std::string& table, const std::string& column)
{
    const char* context = "Array::Describe";
    if (table.empty() || column.empty())
        throw LogicException(context, "A table name and a column name are needed.");
    // The descriptor keeps the names in fixed char arrays. With >= a name that would fill the
    // whole array is refused, which leaves room for the ending zero.
    if (table.size() >= sizeof desc_.array_desc_relation_name ||
        column.size() >= sizeof desc_.array_desc_field_name)
        throw LogicException(context, "The table or column name is too long.");
    RequireStarted(context);
    // The lookup fills a local descriptor, and desc_ is replaced only once it has succeeded. A
    // failed call thus leaves an earlier description in use.
    ISC_ARRAY_DESC desc{};
    ISC_STATUS_ARRAY status;
    Client().isc_array_lookup_bounds(status, database_->Handle(), transaction_->Handle(),
                                     table.c_str(), column.c_str(), &desc);
    ThrowIfFailed(status, context, "isc_array_lookup_bounds failed");
    desc_ = desc;
    described_ = true;
}

int ArrayImpl::ElementCount()
{
    RequireDescribed("Array::ElementCount");
    return CountElements();
}

// Does not check described_ itself: ElementCount, ReadTo and WriteFrom call RequireDescribed
// before they get here.
int ArrayImpl::CountElements() const
{
    int count = 1;
    // Both bounds are inclusive, hence the + 1, and the dimensions multiply: [1:2, 0:3] gives 2 *
    // 4 = 8 elements.
    for (int i = 0; i < desc_.array_desc_dimensions; ++i)
        count *= desc_.array_desc_bounds[i].array_bound_upper -
                 desc_.array_desc_bounds[i].array_bound_lower + 1;
    return count;
}

// Arrays are moved whole, so a smaller count is refused just like a larger one. The match also
// means that the slice sized from count covers the column's full bounds.
void ArrayImpl::CheckCount(int count, const char* context) const
{
    const int elements = CountElements();
    if (count != elements)
        throw LogicException(context, "Wrong count of array elements: the column holds " +
                                          std::to_string(elements) + ", " +
                                          std::to_string(count) + " were given.");
}

void ArrayImpl::ReadTo(ADT type, void* data, int count)
{
    const char* context = "Array::ReadTo";
    RequireDescribed(context);
    RequireInt32Elements(type, desc_, context,
                         "The array's elements cannot be read in the requested type.");
    CheckCount(count, context);
    if (data == nullptr)
        throw LogicException(context, "No buffer was given.");
    if (!hasId_)
        throw LogicException(context, "The array is not bound to a row's value.");
    RequireStarted(context);

    // Read aside, so that a failed read leaves the caller's buffer as it was.
    std::vector<char> slice(static_cast<size_t>(count) * sizeof(int32_t));
    ISC_LONG length = static_cast<ISC_LONG>(slice.size());
    ISC_QUAD id = id_;
    ISC_STATUS_ARRAY status;
    Client().isc_array_get_slice(status, database_->Handle(), transaction_->Handle(), &id,
                                 &desc_, slice.data(), &length);
    ThrowIfFailed(status, context, "isc_array_get_slice failed");
    std::memcpy(data, slice.data(), slice.size());
}

void ArrayImpl::WriteFrom(ADT type, const void* data, int count)
{
    const char* context = "Array::WriteFrom";
    RequireDescribed(context);
    RequireInt32Elements(type, desc_, context,
                         "The array's elements cannot be written from that type.");
    CheckCount(count, context);
    if (data == nullptr)
        throw LogicException(context, "No values were given.");
    RequireStarted(context);

    // The client takes the slice through a pointer to modifiable bytes.
    const char* values = static_cast<const char*>(data);
    std::vector<char> slice(values, values + static_cast<size_t>(count) * sizeof(int32_t));

    // A zero id asks the engine for a new array; it answers with that array's id.
    ISC_QUAD id{};
    ISC_LONG length = static_cast<ISC_LONG>(slice.size());
    ISC_STATUS_ARRAY status;
    Client().isc_array_put_slice(status, database_->Handle(), transaction_->Handle(), &id,
                                 &desc_, slice.data(), &length);
    ThrowIfFailed(status, context, "isc_array_put_slice failed");
    SetId(id);
}

// ---------------------------------------------------------------------------------------
// factory

Ptr<IArray> ArrayFactory(Ptr<IDatabase> database, Ptr<ITransaction> transaction)
{
    const char* context = "ArrayFactory";
    // Comes first because the array's methods call through the table this fills. If the client
    // library cannot be loaded it throws, and no array is made.
    LoadClientLibrary();
    WorkingPair pair = ResolveWorkingPair(context, database, transaction);
    return Ptr<IArray>(std::make_shared<ArrayImpl>(pair.database, pair.transaction));
}

}  // namespace IBPP
