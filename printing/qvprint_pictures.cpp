// The pictures of a filled page, found, opened and judged as the HTML engine would find,
// open and decode them, without decoding any.
#include "printing/qvprint_pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <wx/filesys.h>
#include <wx/html/htmlpars.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "printing/qvprint_limits.h"
#include "printing/qvprint_location.h"
#include "printing/qvprint_picture_sizes.h"

namespace {

// The sources of every picture that the engine's tag handlers load: IMG's SRC (the image
// cell) and BODY's BACKGROUND (the preview's background). Read by the toolkit's own tag
// parsing, so that case, quoting and entities come out as the engine reads them; the tags
// are walked without recursion and no handler runs.
class PictureSources : public wxHtmlParser {
public:
    std::vector<wxString> Collect(const wxString& page)
    {
        std::vector<wxString> sources;
        InitParser(page);
        for (const wxHtmlTag* tag = m_Tags; tag != nullptr; tag = tag->GetNextTag()) {
            wxString source;
            if ((tag->GetName() == wxT("IMG") && tag->GetParamAsString(wxT("SRC"), &source)) ||
                (tag->GetName() == wxT("BODY") &&
                 tag->GetParamAsString(wxT("BACKGROUND"), &source)))
                sources.push_back(source);
        }
        DoneParser();
        return sources;
    }
    wxObject* GetProduct() override { return nullptr; }

protected:
    void AddText(const wxString&) override {}
};

// An archive entry cannot seek: the engine copies the whole of it aside to decode it, on
// the disk beyond a few kilobytes. An entry of more than a whole template may unpack to is
// no picture of a protocol; a smaller one is read into memory here. So is no damaged one
// (a bad checksum, a broken compressed stream): the engine's copy of it stops short, and
// its decoders then read past what they were given and end the host.
std::unique_ptr<wxInputStream> Seekable(wxInputStream& in, wxMemoryBuffer& bytes)
{
    char chunk[64 * 1024];
    for (;;) {
        in.Read(chunk, sizeof chunk);
        const size_t count = in.LastRead();
        if (count == 0)
            break;
        if (bytes.GetDataLen() + count > kLargestUnpackedTemplate)
            return nullptr;
        bytes.AppendData(chunk, count);
    }
    if (in.GetLastError() != wxSTREAM_EOF)
        return nullptr;
    return std::make_unique<wxMemoryInputStream>(bytes.GetData(), bytes.GetDataLen());
}

bool StartsWithGif(wxInputStream& in)
{
    char signature[3] = {};
    const wxFileOffset start = in.TellI();
    in.Read(signature, sizeof signature);
    const bool gif = in.LastRead() == sizeof signature && memcmp(signature, "GIF", 3) == 0;
    in.SeekI(start);
    return gif;
}

// The pixels that decoding the picture at `location` once takes.
std::optional<int64_t> Pixels(wxInputStream& in, const wxString& location)
{
    // The image cell: in a window, a file named as a GIF goes to the GIF decoder first,
    // which keeps every frame for the animation.
    int64_t cost = 0;
    if ((location.Matches(wxT("*.gif")) || location.Matches(wxT("*.GIF"))) && StartsWithGif(in)) {
        const std::optional<int64_t> frames = GifFramePixels(in);
        if (!frames)
            return std::nullopt;
        cost = *frames;
    }
    // Then the registered image handlers, in order: each whose check takes the picture
    // tries to decode it until one succeeds, so each of them counts.
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
         node = node->GetNext()) {
        auto* handler = static_cast<wxImageHandler*>(node->GetData());
        if (!handler->CanRead(in))
            continue;
        const std::optional<int64_t> pixels = DecodedPixels(handler->GetType(), in);
        if (!pixels)
            return std::nullopt;
        cost = std::max(cost, *pixels);
    }
    return cost;
}

// What showing the source once costs: the pixels it decodes, none when that cannot be
// told, and the bytes of an archive entry that the engine copies aside first. A source
// that does not open, or that no decoder takes, shows the broken-picture mark and decodes
// nothing.
struct Cost {
    std::optional<int64_t> pixels;
    size_t copied = 0;
};

Cost PictureCost(wxFileSystem& fs, const wxString& source)
{
    const std::unique_ptr<wxFSFile> file(fs.OpenFile(source, wxFS_READ));
    if (!file || file->GetStream() == nullptr)
        return {int64_t(0)};
    wxInputStream* in = file->GetStream();
    wxMemoryBuffer bytes;
    std::unique_ptr<wxInputStream> copy;
    if (!in->IsSeekable()) {
        copy = Seekable(*in, bytes);
        if (!copy)
            return {std::nullopt};
        in = copy.get();
    }
    return {Pixels(*in, file->GetLocation()), bytes.GetDataLen()};
}

}  // namespace

bool PagePicturesFit(const wxString& page, const wxString& pageFile)
{
    // Sources that do not open or decode are the engine's to show as broken; not a word of
    // them here.
    wxLogNull quiet;
    wxFileSystem fs;
    fs.ChangePathTo(FileLocation(pageFile));
    std::map<wxString, Cost> costs;   // of a source shown by many tags
    int64_t pixels = 0;
    // The engine copies an archive entry aside again for every tag; all those copies
    // together are bounded like a template's files.
    size_t copied = 0;
    for (const wxString& source : PictureSources().Collect(page)) {
        auto known = costs.find(source);
        if (known == costs.end())
            known = costs.emplace(source, PictureCost(fs, source)).first;
        if (!known->second.pixels)
            return false;
        pixels += *known->second.pixels;
        copied += known->second.copied;
        if (pixels > kLargestPicturePixels || copied > kLargestUnpackedTemplate)
            return false;
    }
    return true;
}
