// How many pixels the toolkit's decoders allocate for a picture, told from the picture's own
// headers without decoding it: one small reader for each format whose decoded size its
// header gives.
#ifndef QV_PRINTING_QVPRINT_PICTURE_SIZES_H
#define QV_PRINTING_QVPRINT_PICTURE_SIZES_H

#include <cstdint>
#include <optional>

#include <wx/gdicmn.h>
#include <wx/stream.h>

// The pixels that the image handler of `type` decodes from the seekable stream, read from
// the position the stream is at; none when the size cannot be told before decoding: a
// format without such a reader, a header that is cut short or names no positive size.
// The stream is left where it was.
std::optional<int64_t> DecodedPixels(wxBitmapType type, wxInputStream& picture);

// The pixels of every frame that the toolkit's GIF decoder keeps for the picture: it decodes
// all frames of an animation at once. Read by following the decoder's own path through the
// file, LZW codes included, since where a frame's data ends is only known by decoding it.
// The stream is left where it was.
std::optional<int64_t> GifFramePixels(wxInputStream& picture);

#endif
