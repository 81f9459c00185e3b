// Access to the value of an array column: its description, and the reading and writing
// of a whole array at once.
#include "ibpp/impl.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace IBPP {

namespace {

// Character, date and other element types answer false here, so the numeric path of ReadTo and
// WriteFrom is closed to them.
bool IsNumericElement(unsigned char dtype)
{
    return dtype == blr_short || dtype == blr_long || dtype == blr_int64 ||
           dtype == blr_float || dtype == blr_double || dtype == blr_d_float;
}

// This is the caller's side of the numeric test. ReadTo and WriteFrom need both this and
// IsNumericElement to hold before they convert through double.
bool IsNumericTransfer(ADT type)
{
    return type == adInt16 || type == adInt32 || type == adInt64 || type == adFloat ||
           type == adDouble;
}

// Gives the stride for stepping through the caller's buffer, which is independent of the engine's
// element length: a blr_short column read as adDouble moves 2 bytes in the slice and 8 in the
// buffer.
size_t TransferSize(ADT type)
{
    switch (type) {
    case adInt16: return sizeof(int16_t);
    case adInt32: return sizeof(int32_t);
    case adInt64: return sizeof(int64_t);
    case adFloat: return sizeof(float);
    case adDouble: return sizeof(double);
    case adDate: return sizeof(Date);
    case adTime: return sizeof(Time);
    case adTimestamp: return sizeof(Timestamp);
    default: return 0;
    }
}

// One element of the engine's slice as a number, with the column's scale applied.
double ElementValue(const char* element, unsigned char dtype, int scale)
{
    // Elements are copied out with memcpy because the slice is a plain char buffer, which must not
    // be read through a pointer to another type.
    double value = 0;
    switch (dtype) {
    case blr_short: { int16_t v; std::memcpy(&v, element, sizeof v); value = v; break; }
    case blr_long: { int32_t v; std::memcpy(&v, element, sizeof v); value = v; break; }
    case blr_int64: {
        int64_t v;
        std::memcpy(&v, element, sizeof v);
        // A double holds whole numbers exactly only up to 2^53, so larger 64-bit values may be
        // rounded here. Unscaled blr_int64 read as adInt64 avoids this, since ReadTo then copies
        // the bytes.
        value = static_cast<double>(v);
        break;
    }
    case blr_float: { float v; std::memcpy(&v, element, sizeof v); value = v; break; }
    // Takes both blr_double and blr_d_float, because callers have already checked the type with
    // IsNumericElement.
    default: { double v; std::memcpy(&v, element, sizeof v); value = v; break; }
    }
    // The scale is a power of ten, negative for decimal places: a stored 1234 with scale -2
    // becomes 1234 * 10^-2 = 12.34.
    return scale != 0 ? value * std::pow(10.0, scale) : value;
}

// The reverse of ElementValue: turns a number into the column's stored form and throws
// LogicException when an integer column cannot hold it.
void StoreElement(char* element, unsigned char dtype, int scale, double value,
                  const char* context)
{
    if (dtype == blr_float) {
        const float v = static_cast<float>(value);
        std::memcpy(element, &v, sizeof v);
        return;
    }
    if (dtype == blr_double || dtype == blr_d_float) {
        std::memcpy(element, &value, sizeof value);
        return;
    }
    // Undoes the scale, then rounds, because the integer casts below would cut off the fraction:
    // 0.29 with scale -2 gives 28.999999999999996, which must be stored as 29 and not 28.
    const double raw = std::round(scale != 0 ? value * std::pow(10.0, -scale) : value);
    // The range is tested on the scaled value, before the cast, since casting a double that is out
    // of range is undefined. For a blr_short with scale -2 the largest value is therefore 327.67.
    auto fits = [raw](double low, double high) { return raw >= low && raw <= high; };
    if (dtype == blr_short) {
        if (!fits(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()))
            throw LogicException(context, "An element does not fit the array's type.");
        const int16_t v = static_cast<int16_t>(raw);
        std::memcpy(element, &v, sizeof v);
    } else if (dtype == blr_long) {
        if (!fits(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
            throw LogicException(context, "An element does not fit the array's type.");
        const int32_t v = static_cast<int32_t>(raw);
        std::memcpy(element, &v, sizeof v);
    } else {
        // The largest int64_t has no exact double and would round up to 2^63, which no longer
        // fits. The limit is set a little lower, so values between 9.2e18 and 2^63 are refused
        // too.
        if (!fits(-9.2e18, 9.2e18))
            throw LogicException(context, "An element does not fit the array's type.");
        const int64_t v = static_cast<int64_t>(raw);
        std::memcpy(element, &v, sizeof v);
    }
}

// Reads the caller's item at index as a double. The type must have passed IsNumericTransfer,
// because the default branch takes whatever is left as a double.
double TransferValue(const char* data, ADT type, int index)
{
    const char* item = data + index * TransferSize(type);
    switch (type) {
    case adInt16: { int16_t v; std::memcpy(&v, item, sizeof v); return v; }
    case adInt32: { int32_t v; std::memcpy(&v, item, sizeof v); return v; }
    case adInt64: {
        int64_t v;
        std::memcpy(&v, item, sizeof v);
        return static_cast<double>(v);
    }
    case adFloat: { float v; std::memcpy(&v, item, sizeof v); return v; }
    default: { double v; std::memcpy(&v, item, sizeof v); return v; }
    }
}

// Writes one number into the caller's buffer. Integer targets get the rounded value, with halves
// going away from zero (2.5 becomes 3, -2.5 becomes -3), while float and double targets keep the
// fraction.
void StoreTransfer(char* data, ADT type, int index, double value, const char* context)
{
    char* item = data + index * TransferSize(type);
    const double rounded = std::round(value);
    // The check follows the rounding: for adInt16, 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and throws WrongType.
    auto check = [&](double low, double high) {
        if (rounded < low || rounded > high)
            throw WrongType(context, "An element does not fit the requested type.");
    };
    switch (type) {
    case adInt16: {
        check(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
        const int16_t v = static_cast<int16_t>(rounded);
        std::memcpy(item, &v, sizeof v);
        break;
    }
    case adInt32: {
        check(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        const int32_t v = static_cast<int32_t>(rounded);
        std::memcpy(item, &v, sizeof v);
        break;
    }
    case adInt64: {
        check(-9.2e18, 9.2e18);
        const int64_t v = static_cast<int64_t>(rounded);
        std::memcpy(item, &v, sizeof v);
        break;
    }
    case adFloat: {
        const float v = static_cast<float>(value);
        std::memcpy(item, &v, sizeof v);
        break;
    }
    default:
        std::memcpy(item, &value, sizeof value);
        break;
    }
}

// The transfer type that holds the column's elements unchanged, if there is one.
bool SameRepresentation(ADT type, unsigned char dtype, int scale)
{
    // A scaled column stores a shifted integer, so its bytes are not the value the caller expects
    // and each element has to be converted.
    if (scale != 0)
        return false;
    return (type == adInt16 && dtype == blr_short) || (type == adInt32 && dtype == blr_long) ||
           (type == adInt64 && dtype == blr_int64) || (type == adFloat && dtype == blr_float) ||
           (type == adDouble && dtype == blr_double);
}

// Dates, times and timestamps have to match exactly. A timestamp column, for instance, cannot be
// read as adDate.
bool DateTransferFits(ADT type, unsigned char dtype)
{
    return (type == adDate && dtype == blr_sql_date) ||
           (type == adTime && dtype == blr_sql_time) ||
           (type == adTimestamp && dtype == blr_timestamp);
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

// Fetches the whole array into a slice in the engine's layout, then copies or converts it into
// data, which must have room for count items of the given type. Arguments are checked before the
// engine is called.
void ArrayImpl::ReadTo(ADT type, void* data, int count)
{
    const char* context = "Array::ReadTo";
    RequireDescribed(context);
    CheckCount(count, context);
    if (data == nullptr)
        throw LogicException(context, "No buffer was given.");
    // The id is what the engine finds the stored array by, so without one there is nothing to
    // fetch.
    if (!hasId_)
        throw LogicException(context, "The array is not bound to a row's value.");
    const unsigned char dtype = desc_.array_desc_dtype;
    const bool numeric = IsNumericElement(dtype) && IsNumericTransfer(type);
    // Past this test, a pair that is not numeric is one of the three matching date pairs. The last
    // else of the loop below relies on that to mean timestamps.
    if (!numeric && !DateTransferFits(type, dtype))
        throw WrongType(context, "The array's elements cannot be read in the requested type.");
    RequireStarted(context);

    // The slice is sized by the engine's element length, not the caller's: 10 elements of 4 bytes
    // take 40 bytes even when they are read as adDouble.
    std::vector<char> slice(static_cast<size_t>(count) * desc_.array_desc_length);
    ISC_LONG length = static_cast<ISC_LONG>(slice.size());
    // The call takes a pointer to a changeable id, so it gets a copy and id_ stays as it was.
    ISC_QUAD id = id_;
    ISC_STATUS_ARRAY status;
    Client().isc_array_get_slice(status, database_->Handle(), transaction_->Handle(), &id,
                                 &desc_, slice.data(), &length);
    ThrowIfFailed(status, context, "isc_array_get_slice failed");

    char* out = static_cast<char*>(data);
    // With equal representations one copy serves for all elements, and 64-bit integers keep every
    // digit because they skip the conversion through double.
    if (SameRepresentation(type, dtype, desc_.array_desc_scale)) {
        std::memcpy(out, slice.data(), slice.size());
        return;
    }
    // Conversion goes straight into the caller's buffer. If an element does not fit and throws,
    // the items before it have already been overwritten.
    for (int i = 0; i < count; ++i) {
        const char* element = slice.data() + static_cast<size_t>(i) * desc_.array_desc_length;
        if (numeric) {
            StoreTransfer(out, type, i, ElementValue(element, dtype, desc_.array_desc_scale),
                          context);
        } else if (type == adDate) {
            ISC_DATE v;
            std::memcpy(&v, element, sizeof v);
            static_cast<Date*>(data)[i] = FromIscDate(v);
        } else if (type == adTime) {
            ISC_TIME v;
            std::memcpy(&v, element, sizeof v);
            static_cast<Time*>(data)[i] = FromIscTime(v);
        } else {
            ISC_TIMESTAMP v;
            std::memcpy(&v, element, sizeof v);
            static_cast<Timestamp*>(data)[i] = FromIscTimestamp(v);
        }
    }
}

// Builds the full slice from the caller's values, stores it as a new array and keeps the id the
// engine returns. The value stored before is not updated in place.
void ArrayImpl::WriteFrom(ADT type, const void* data, int count)
{
    const char* context = "Array::WriteFrom";
    RequireDescribed(context);
    CheckCount(count, context);
    if (data == nullptr)
        throw LogicException(context, "No values were given.");
    const unsigned char dtype = desc_.array_desc_dtype;
    const bool numeric = IsNumericElement(dtype) && IsNumericTransfer(type);
    if (!numeric && !DateTransferFits(type, dtype))
        throw WrongType(context, "The array's elements cannot be written from that type.");
    RequireStarted(context);

    std::vector<char> slice(static_cast<size_t>(count) * desc_.array_desc_length);
    const char* in = static_cast<const char*>(data);
    const bool same = SameRepresentation(type, dtype, desc_.array_desc_scale);
    if (same)
        std::memcpy(slice.data(), in, slice.size());
    // Skipped when the bytes were copied above. Since all elements are converted before the engine
    // is called, a value that does not fit throws with nothing sent and the id unchanged.
    for (int i = 0; i < count && !same; ++i) {
        char* element = slice.data() + static_cast<size_t>(i) * desc_.array_desc_length;
        if (numeric) {
            StoreElement(element, dtype, desc_.array_desc_scale, TransferValue(in, type, i),
                         context);
        } else if (type == adDate) {
            const ISC_DATE v = ToIscDate(static_cast<const Date*>(data)[i]);
            std::memcpy(element, &v, sizeof v);
        } else if (type == adTime) {
            const ISC_TIME v = ToIscTime(static_cast<const Time*>(data)[i]);
            std::memcpy(element, &v, sizeof v);
        } else {
            const ISC_TIMESTAMP v = ToIscTimestamp(static_cast<const Timestamp*>(data)[i]);
            std::memcpy(element, &v, sizeof v);
        }
    }

    // A zero id asks the engine for a new array; it answers with that array's id.
    ISC_QUAD id{};
    ISC_LONG length = static_cast<ISC_LONG>(slice.size());
    ISC_STATUS_ARRAY status;
    Client().isc_array_put_slice(status, database_->Handle(), transaction_->Handle(), &id,
                                 &desc_, slice.data(), &length);
    ThrowIfFailed(status, context, "isc_array_put_slice failed");
    // Reached only after the engine has accepted the slice, so a failed write keeps the previous
    // id.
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
