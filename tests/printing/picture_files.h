// Real picture files of every format the toolkit decodes, made byte for byte: harmless ones
// that a page shows, and ones whose few bytes promise far more pixels than they hold.
#ifndef QV_TESTS_PRINTING_PICTURE_FILES_H
#define QV_TESTS_PRINTING_PICTURE_FILES_H

#include <cstdint>
#include <stdexcept>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>

#include "tests/printing/report_fixture.h"

namespace picturetest {

inline void Le16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Le32(std::string& out, uint32_t v)
{
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// A picture of one colour saved by the toolkit itself in `type`.
inline std::string Saved(wxBitmapType type, int width, int height, unsigned char r,
                         unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, type))
        throw std::runtime_error("cannot save a picture of type " + std::to_string(type));
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A red PNG that a page shows.
inline std::string RedPng(int side = 64) { return Saved(wxBITMAP_TYPE_PNG, side, side, 255, 0, 0); }

// A PCX header of width x height and no pixel data after it: 128 bytes.
inline std::string Pcx(uint32_t width, uint32_t height)
{
    std::string out;
    out += "\x0a\x05\x01\x08";
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, width - 1);
    Le16(out, height - 1);
    out.resize(65, '\0');
    out += '\x03';             // planes
    Le16(out, width);          // bytes a line
    out.resize(128, '\0');
    return out;
}

// An icon (type 1) or cursor (type 2) whose one entry says 16 x 16 in the directory and
// points at `image`: a bitmap header, or a PNG.
inline std::string Icon(uint16_t type, const std::string& image)
{
    std::string out;
    Le16(out, 0);
    Le16(out, type);
    Le16(out, 1);
    out += std::string("\x10\x10\0\0", 4);   // 16 x 16, true colour
    Le16(out, 1);
    Le16(out, 32);
    Le32(out, static_cast<uint32_t>(image.size()));
    Le32(out, 22);
    return out + image;
}

// A bitmap header (of an icon's entry, or the body of a BMP file) of width x height.
inline std::string DibHeader(uint32_t width, uint32_t height)
{
    std::string out;
    Le32(out, 40);
    Le32(out, width);
    Le32(out, height);
    Le16(out, 1);
    Le16(out, 1);              // one bit a pixel
    out.resize(40, '\0');
    return out;
}

inline std::string Bmp(uint32_t width, uint32_t height)
{
    std::string out = "BM";
    Le32(out, 62);
    Le32(out, 0);
    Le32(out, 62);
    out += DibHeader(width, height);
    Le32(out, 0);
    Le32(out, 0xFFFFFF);
    return out;
}

inline std::string Tga(uint32_t width, uint32_t height)
{
    std::string out("\0\0\x02", 3);
    out.resize(12, '\0');
    Le16(out, width);
    Le16(out, height);
    out += std::string("\x18\0", 2);   // 24 bits a pixel, no attributes
    return out;
}

inline std::string Ppm(uint32_t width, uint32_t height)
{
    return "P6\n# made by a test\n" + std::to_string(width) + " " + std::to_string(height) +
           "\n255\n";
}

// A JPEG saved by the toolkit whose frame header is then made to say width x height.
inline std::string Jpeg(uint32_t width, uint32_t height)
{
    std::string out = Saved(wxBITMAP_TYPE_JPEG, 8, 8, 0, 0, 255);
    const size_t frame = out.find("\xff\xc0");
    if (frame == std::string::npos)
        throw std::runtime_error("no frame header in the saved JPEG");
    out[frame + 5] = static_cast<char>(height >> 8);
    out[frame + 6] = static_cast<char>(height & 0xFF);
    out[frame + 7] = static_cast<char>(width >> 8);
    out[frame + 8] = static_cast<char>(width & 0xFF);
    return out;
}

// An animated GIF of `frames` frames of width x height, each of no pixel data: its LZW
// codes are a clear code and the end code.
inline std::string Gif(uint32_t width, uint32_t height, int frames)
{
    std::string out = "GIF89a";
    Le16(out, width);
    Le16(out, height);
    out += std::string("\x80\0\0", 3);                 // a global table of two colours
    out += std::string("\0\0\0\xff\xff\xff", 6);
    for (int i = 0; i < frames; i++) {
        out += ',';
        Le16(out, 0);
        Le16(out, 0);
        Le16(out, width);
        Le16(out, height);
        out += std::string("\0\x02\x01\x2c\0", 5);     // no table, code size 2, codes, end
    }
    return out + ";";
}

// A GIF of one small frame whose LZW data ends in its first block while a second block
// holds the descriptor of a huge frame: a reader that skips data blocks never sees it; the
// decoder, which stops at the end code, reads it as the next frame.
inline std::string GifWithHiddenFrame(uint32_t width, uint32_t height)
{
    std::string out = "GIF89a";
    Le16(out, width);
    Le16(out, height);
    out += std::string("\x80\0\0\0\0\0\xff\xff\xff", 9);
    out += ',';
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, 1);
    Le16(out, 1);
    out += std::string("\0\x02\x01\x2c", 4);          // code size 2: clear, end
    std::string hidden = ",";
    Le16(hidden, 0);
    Le16(hidden, 0);
    Le16(hidden, width);
    Le16(hidden, height);
    hidden += std::string("\0\x02\x01\x2c\0", 5);
    out += static_cast<char>(hidden.size());
    out += hidden;
    return out + std::string("\0;", 2);
}

}  // namespace picturetest

#endif
