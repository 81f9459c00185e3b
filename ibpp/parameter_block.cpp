// Parameter blocks: the tagged byte strings in which the client library takes the options
// of an attachment, a transaction or a services request.
#include "ibpp/impl.h"

#include <limits>

namespace IBPP {

void ParameterBlock::AddString(char tag, const std::string& value, const char* context)
{
    if (value.size() > 255)
        throw LogicException(context, "A connection parameter is longer than 255 bytes.");
    bytes_.push_back(tag);
    bytes_.push_back(static_cast<char>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void ParameterBlock::AddLongString(char tag, const std::string& value, const char* context)
{
    // The whole block travels with a 16-bit length.
    if (bytes_.size() + value.size() + 3 > static_cast<size_t>(std::numeric_limits<short>::max()))
        throw LogicException(context, "The services request is too long.");
    bytes_.push_back(tag);
    bytes_.push_back(static_cast<char>(value.size() & 0xff));
    bytes_.push_back(static_cast<char>((value.size() >> 8) & 0xff));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void ParameterBlock::AddInt32(char tag, uint32_t value)
{
    bytes_.push_back(tag);
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<char>((value >> shift) & 0xff));
}

int32_t ReadInfoInt(const char* data, int length)
{
    uint32_t value = 0;
    for (int i = 0; i < length && i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    // Shorter values are signed too: sign-extend from their top byte.
    if (length > 0 && length < 4 && (static_cast<unsigned char>(data[length - 1]) & 0x80))
        value |= ~0u << (8 * length);
    return static_cast<int32_t>(value);
}

}  // namespace IBPP
