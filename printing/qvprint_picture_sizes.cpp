// The decoded sizes of pictures, read from their headers the way the toolkit's decoders read
// them: where a decoder trusts one field over another (an icon's bitmap over its directory),
// so does its reader here.
#include "printing/qvprint_picture_sizes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Pixels = std::optional<int64_t>;

uint32_t Le16(const unsigned char* p) { return p[0] | (uint32_t(p[1]) << 8); }
uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }

// A decoder creates an image of the size it read; one of no positive size is an error of
// the toolkit's (an assertion), never a picture.
Pixels Area(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return width * height;
}

// Reads exactly `count` bytes at `at` bytes from `start`.
bool ReadAt(wxInputStream& in, wxFileOffset start, wxFileOffset at, void* buffer, size_t count)
{
    if (in.SeekI(start + at) == wxInvalidOffset)
        return false;
    in.Read(buffer, count);
    return in.LastRead() == count;
}

// One byte, or -1 at the end of the stream.
int Byte(wxInputStream& in)
{
    unsigned char c = 0;
    in.Read(&c, 1);
    return in.LastRead() == 1 ? c : -1;
}

bool Skip(wxInputStream& in, size_t count)
{
    return count == 0 || in.SeekI(static_cast<wxFileOffset>(count), wxFromCurrent) != wxInvalidOffset;
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The header chunk comes first, or the decoder gives up.
Pixels PngPixels(wxInputStream& in, wxFileOffset start)
{
    unsigned char header[24];
    if (!ReadAt(in, start, 0, header, sizeof header) || memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return Area(Be32(header + 16), Be32(header + 20));
}

// The first frame header before the first scan; between segments the decoder skips any
// bytes up to the next marker, and so does this.
Pixels JpegPixels(wxInputStream& in, wxFileOffset start)
{
    if (in.SeekI(start + 2) == wxInvalidOffset)
        return std::nullopt;
    for (;;) {
        int c = Byte(in);
        while (c >= 0 && c != 0xFF)
            c = Byte(in);
        while (c == 0xFF)
            c = Byte(in);
        if (c < 0 || c == 0xD9 || c == 0xDA)
            return std::nullopt;   // the end, or a scan, with no size yet
        if (c == 0 || c == 0x01 || c == 0xD8 || (c >= 0xD0 && c <= 0xD7))
            continue;              // no segment follows these
        unsigned char length[2];
        in.Read(length, 2);
        if (in.LastRead() != 2 || Be16(length) < 2)
            return std::nullopt;
        const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            unsigned char size[5];
            in.Read(size, sizeof size);
            if (in.LastRead() != sizeof size)
                return std::nullopt;
            return Area(Be16(size + 3), Be16(size + 1));
        }
        if (!Skip(in, Be16(length) - 2))
            return std::nullopt;
    }
}

// A bitmap's own header, as the decoder reads it: icons hold the picture and its mask, one
// above the other, in twice the height.
Pixels DibPixels(const unsigned char* header, bool icon)
{
    const int64_t width = static_cast<int32_t>(Le32(header + 4));
    int64_t height = static_cast<int32_t>(Le32(header + 8));
    if (icon)
        height /= 2;
    return Area(std::llabs(width), std::llabs(height));
}

Pixels BmpPixels(wxInputStream& in, wxFileOffset start)
{
    unsigned char header[26];
    if (!ReadAt(in, start, 0, header, sizeof header))
        return std::nullopt;
    return DibPixels(header + 14, false);
}

// Icons and cursors: the directory's sizes are not what the decoder trusts; it reads the
// bitmap (or the PNG) that the entry points at. Which entry it takes depends on the
// directory, so every entry is judged and the largest counts.
Pixels IconPixels(wxInputStream& in, wxFileOffset start)
{
    unsigned char directory[6];
    if (!ReadAt(in, start, 0, directory, sizeof directory))
        return std::nullopt;
    const uint32_t count = Le16(directory + 4);
    Pixels largest;
    for (uint32_t i = 0; i < count; i++) {
        unsigned char entry[16];
        unsigned char image[24];
        if (!ReadAt(in, start, 6 + 16 * wxFileOffset(i), entry, sizeof entry) ||
            !ReadAt(in, start, Le32(entry + 12), image, sizeof image))
            return std::nullopt;
        Pixels pixels;
        if (memcmp(image, kPngSignature, sizeof kPngSignature) == 0) {
            if (memcmp(image + 12, "IHDR", 4) == 0)
                pixels = Area(Be32(image + 16), Be32(image + 20));
        } else {
            pixels = DibPixels(image, true);
        }
        if (!pixels)
            return std::nullopt;
        largest = std::max(largest.value_or(0), *pixels);
    }
    return largest;
}

Pixels PcxPixels(wxInputStream& in, wxFileOffset start)
{
    unsigned char header[12];
    if (!ReadAt(in, start, 0, header, sizeof header))
        return std::nullopt;
    const int64_t width = int64_t(Le16(header + 8)) - Le16(header + 4) + 1;
    const int64_t height = int64_t(Le16(header + 10)) - Le16(header + 6) + 1;
    return Area(width, height);
}

Pixels TgaPixels(wxInputStream& in, wxFileOffset start)
{
    unsigned char header[18];
    if (!ReadAt(in, start, 0, header, sizeof header))
        return std::nullopt;
    return Area(Le16(header + 12), Le16(header + 14));
}

// "P6", then the width and the height as decimal text, between blanks and comment lines.
Pixels PnmPixels(wxInputStream& in, wxFileOffset start)
{
    if (in.SeekI(start + 2) == wxInvalidOffset)
        return std::nullopt;
    int64_t numbers[2] = {0, 0};
    int c = Byte(in);
    for (int64_t& number : numbers) {
        for (;;) {
            if (c == '#') {
                while (c >= 0 && c != '\n')
                    c = Byte(in);
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                c = Byte(in);
            } else {
                break;
            }
        }
        int digits = 0;
        for (; c >= '0' && c <= '9'; c = Byte(in)) {
            if (++digits > 10)
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (digits == 0)
            return std::nullopt;
    }
    return Area(numbers[0], numbers[1]);
}

// ---- GIF -------------------------------------------------------------------------------

// The decoder's reading of LZW codes from a frame's data blocks: each block is taken whole,
// and an empty block or the end of the file ends the frame.
class GifCodes {
public:
    explicit GifCodes(wxInputStream& in) : in_(in) {}
    int Next(int bits, int end)
    {
        unsigned code = (last_ >> (8 - restBits_)) & ((1u << bits) - 1);
        while (bits > restBits_) {
            if (restBytes_ == 0) {
                const int length = Byte(in_);
                if (length <= 0)
                    return end;
                in_.Read(block_, length);
                if (in_.LastRead() != size_t(length))
                    return end;
                restBytes_ = length;
                next_ = 0;
            }
            last_ = block_[next_++];
            code += (last_ & ((1u << (bits - restBits_)) - 1)) << restBits_;
            restBytes_--;
            restBits_ += 8;
        }
        restBits_ -= bits;
        return static_cast<int>(code);
    }

private:
    wxInputStream& in_;
    unsigned char block_[256] = {};
    int next_ = 0;
    int restBytes_ = 0;
    int restBits_ = 0;
    unsigned last_ = 0;
};

// Follows the decoder through one frame's codes to where it stops reading: at the end code,
// or once the frame's pixels are all written. False for codes the decoder cannot take
// safely (it would read outside its tables).
bool FollowGifFrame(wxInputStream& in, int64_t pixels, int rootBits)
{
    const int clear = 1 << rootBits;
    const int end = clear + 1;
    std::vector<int> length(4097, 1);   // of the string each code stands for
    int bits = rootBits + 1;
    int nextFree = clear + 2;
    int last = -1;
    int64_t written = 0;
    GifCodes codes(in);
    for (;;) {
        const int code = codes.Next(bits, end);
        if (code == end)
            return true;
        if (code == clear) {
            bits = rootBits + 1;
            nextFree = clear + 2;
            last = -1;
            continue;
        }
        int count;
        if (code >= nextFree) {
            if (code > nextFree || last < 0)
                return false;
            count = length[last] + 1;
        } else {
            count = length[code];
        }
        if (last >= 0 && nextFree <= (1 << bits) - 1) {
            length[nextFree] = length[last] + 1;
            nextFree++;
            if (nextFree > (1 << bits) - 1 && bits < 12)
                bits++;
        }
        written += count;
        if (written >= pixels)
            return true;
        last = code;
    }
}

Pixels GifPixels(wxInputStream& in, wxFileOffset start)
{
    unsigned char header[13];
    if (!ReadAt(in, start, 0, header, sizeof header))
        return std::nullopt;
    // Only version 89a animates: the decoder stops after the first frame of any other.
    const bool animation = memcmp(header + 3, "89a", 3) >= 0;
    int64_t screenWidth = Le16(header + 6);
    int64_t screenHeight = Le16(header + 8);
    if (animation && (screenWidth == 0 || screenHeight == 0))
        return int64_t(0);
    if ((header[10] & 0x80) != 0 && !Skip(in, 3 * (size_t(2) << (header[10] & 7))))
        return int64_t(0);

    int64_t total = 0;
    int frames = 0;
    for (;;) {
        const int type = Byte(in);
        if (type < 0 || type == ';')
            return total;
        if (type == '!') {
            const int label = Byte(in);
            unsigned char control[6];
            if (label == 0xF9) {
                in.Read(control, sizeof control);
                if (in.LastRead() != sizeof control)
                    return total;
                continue;
            }
            // The comment's blocks and any other extension's are skipped alike.
            for (int length = Byte(in); length != 0; length = Byte(in)) {
                if (length < 0 || !Skip(in, size_t(length)))
                    return total;
            }
            continue;
        }
        if (type != ',')
            continue;   // the decoder passes over any other byte
        unsigned char descriptor[9];
        in.Read(descriptor, sizeof descriptor);
        if (in.LastRead() != sizeof descriptor)
            return total;
        const int64_t width = Le16(descriptor + 4);
        const int64_t height = Le16(descriptor + 6);
        if (animation && frames == 0) {
            screenWidth = std::max(screenWidth, width);
            screenHeight = std::max(screenHeight, height);
        } else if (animation && (width == 0 || width > screenWidth || height == 0 ||
                                 height > screenHeight)) {
            return total;
        }
        // An empty frame, or a code size past the decoder's tables, makes it write outside
        // what it allocated: never to be decoded.
        if (width == 0 || height == 0)
            return std::nullopt;
        if ((descriptor[8] & 0x80) != 0 && !Skip(in, 3 * (size_t(2) << (descriptor[8] & 7))))
            return total;
        const int rootBits = Byte(in);
        if (rootBits <= 0 || rootBits > 11)
            return std::nullopt;
        total += width * height;
        frames++;
        if (!FollowGifFrame(in, width * height, rootBits))
            return std::nullopt;
        if (!animation)
            return total;
    }
}

}  // namespace

std::optional<int64_t> GifFramePixels(wxInputStream& in)
{
    return DecodedPixels(wxBITMAP_TYPE_GIF, in);
}

std::optional<int64_t> DecodedPixels(wxBitmapType type, wxInputStream& in)
{
    const wxFileOffset start = in.TellI();
    if (start == wxInvalidOffset)
        return std::nullopt;
    Pixels pixels;
    switch (type) {
    case wxBITMAP_TYPE_PNG: pixels = PngPixels(in, start); break;
    case wxBITMAP_TYPE_JPEG: pixels = JpegPixels(in, start); break;
    case wxBITMAP_TYPE_GIF: pixels = GifPixels(in, start); break;
    case wxBITMAP_TYPE_BMP: pixels = BmpPixels(in, start); break;
    case wxBITMAP_TYPE_ICO:
    case wxBITMAP_TYPE_CUR: pixels = IconPixels(in, start); break;
    case wxBITMAP_TYPE_PCX: pixels = PcxPixels(in, start); break;
    case wxBITMAP_TYPE_PNM: pixels = PnmPixels(in, start); break;
    case wxBITMAP_TYPE_TGA: pixels = TgaPixels(in, start); break;
    default:
        // TIFF, IFF, XPM, animated cursors and whatever else a host registers: their
        // decoded size is not told by a header this reader knows.
        break;
    }
    in.SeekI(start);
    return pixels;
}
