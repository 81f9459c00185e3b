// The page's nesting as the toolkit's HTML parser (wxHtmlParser, wxHtmlTagsCache and the
// tag handlers of wxHtmlWinParser) will meet it. The parser reads a page in two passes, each
// of them recursive: it builds a tree of the tags, one call a level for every tag that has an
// ending, and then hands the tags to their handlers, one call a level for every tag whose
// inner part is read. Both are followed here step by step, with stacks of our own in place
// of the recursion, for the details decide the depth:
//  - a tag has an ending when the tags cache pairs it with the nearest earlier open tag of
//    the same name; a script or style element hides the tags inside it from the cache, but
//    not from the tree when its own end is not recognised, and a tag the cache does not
//    know is taken to run to the end of its parent;
//  - the handlers of the font, heading, span, quotation and table cell tags read on past
//    an unclosed tag to the end of its parent, so each such tag nests all that follows;
//  - a handler that has read to the end of its range leaves the parser's position behind,
//    and the caller then hands it the next tag of the page, one level deeper;
//  - a preformatted block is read again as a page of its own, below its level, and an
//    unclosed one is followed by what it has read once more.
#include "printing/qvprint_page_depth.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "printing/qvprint_limits.h"

namespace {

using Text = std::wstring;

// A preformatted block is read once more as a page of its own, and what is read again is
// laid out again. An unclosed block is read to the end of its parent, and then the parser
// goes on to read the same again: each one doubles what follows it (10 unclosed blocks
// before 50,000 characters held the preview for 19 s and took 300 MB). Beyond twice the
// largest page read again in all, the page counts as too deep.
const size_t kMostRereadCharacters = 2 * kLargestFilledPage;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\r' || c == L'\n' || c == L'\t'; }

// The handlers that read past an unclosed tag to the end of its parent, as each tag showed
// on 40,000 unclosed ones. Table cells count outside a table too, where theirs do not.
bool NestsWhenUnclosed(const Text& name)
{
    static const wchar_t* const kNames[] = {
        L"B", L"STRONG", L"I", L"EM", L"CITE", L"ADDRESS", L"U", L"STRIKE", L"DEL", L"TT",
        L"CODE", L"KBD", L"SAMP", L"FONT", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"BIG",
        L"SMALL", L"SUB", L"SUP", L"SPAN", L"BLOCKQUOTE", L"TABLE", L"TD", L"TH", L"OL",
        L"UL", L"DL", L"MAP", L"PRE"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// The handlers that do so only for some of their attributes (an aligned division, a link):
// any attribute counts.
bool NestsWhenUnclosedWithAttributes(const Text& name)
{
    return name == L"DIV" || name == L"A";
}

// Skips a comment that starts at `at` ("<!--"), as the toolkit does: `at` ends on the
// comment's closing ">", or on its second "-" when it has none.
bool SkipComment(const Text& source, size_t* at)
{
    const size_t end = source.size();
    size_t p = *at;
    if (p + 3 >= end || source.compare(p, 4, L"<!--") != 0)
        return false;
    p += 3;
    *at = p;
    int dashes = 0;
    while (++p < end) {
        const wchar_t c = source[p];
        if (IsBlank(c) && dashes >= 2)
            continue;
        if (c == L'>' && dashes >= 2) {
            *at = p;
            break;
        }
        dashes = c == L'-' ? dashes + 1 : 0;
    }
    return true;
}

bool IsCdata(const Text& name) { return name == L"SCRIPT" || name == L"STYLE"; }

// ---- the tags cache: which tags have an ending, and where it is ---------------------------

struct CacheItem {
    size_t key;            // the tag's "<"
    bool ending = false;   // an ending tag "</...>"
    bool matched = false;  // a tag paired with its ending
    size_t end1 = 0;       // the ending tag's "<"
    size_t end2 = 0;       // just after the ending tag's ">"
};

class TagsCache {
public:
    explicit TagsCache(const Text& source);
    // What the toolkit's QueryTag answers for the tag at `at`.
    void Query(size_t at, size_t* end1, size_t* end2, bool* hasEnding);

private:
    size_t SkipCdata(const Text& source, size_t pos, const Text& name) const;

    std::vector<CacheItem> items_;
    size_t sourceEnd_;
    long position_ = 0;
};

TagsCache::TagsCache(const Text& source) : sourceEnd_(source.size())
{
    const size_t end = source.size();
    // The open tags not yet paired, by name; an ending pairs with the latest of its name.
    std::map<Text, std::vector<size_t>> open;
    for (size_t pos = 0; pos < end; ++pos) {
        if (source[pos] != L'<')
            continue;
        if (SkipComment(source, &pos))
            continue;
        CacheItem item;
        item.key = pos++;
        Text name;
        while (pos < end && name.size() < 255 && source[pos] != L'>' && !std::iswspace(source[pos]))
            name += static_cast<wchar_t>(std::towupper(source[pos++]));
        while (pos < end && source[pos] != L'>')
            ++pos;
        if (item.key + 1 < end && source[item.key + 1] == L'/') {
            item.ending = true;
            auto found = open.find(name.substr(1));
            if (found != open.end() && !found->second.empty()) {
                CacheItem& begin = items_[found->second.back()];
                found->second.pop_back();
                begin.matched = true;
                begin.end1 = item.key;
                begin.end2 = pos + 1;
            }
        } else {
            open[name].push_back(items_.size());
            if (IsCdata(name))
                pos = SkipCdata(source, pos, name);
        }
        items_.push_back(item);
    }
}

// Where the cache goes on after the start of a script or style element at `pos`: just
// before what it takes for the element's end, or back to `pos` when it finds none. Its
// matching of the end is loose, and is followed exactly.
size_t TagsCache::SkipCdata(const Text& source, size_t pos, const Text& name) const
{
    const size_t end = source.size();
    const size_t start = pos;
    const size_t length = name.size();
    while (pos < end) {
        while (pos + 1 < end && (source[pos] != L'<' || source[pos + 1] != L'/'))
            ++pos;
        if (source[pos] == L'<')
            ++pos;
        size_t matched = 0;
        while (pos < end && matched < length) {
            const wchar_t c = source[pos];
            if (c == L'>' || c == L'<')
                break;
            if (static_cast<wchar_t>(std::towupper(c)) == name[matched])
                ++matched;
            else if (!IsBlank(c))
                matched = 0;
            ++pos;
        }
        if (matched == length)
            return pos - length - 3;
        ++pos;
    }
    return start;
}

void TagsCache::Query(size_t at, size_t* end1, size_t* end2, bool* hasEnding)
{
    if (items_.empty())
        return;
    const long count = static_cast<long>(items_.size());
    if (items_[position_].key != at) {
        const long delta = at < items_[position_].key ? -1 : 1;
        do {
            position_ += delta;
            if (position_ < 0 || position_ >= count) {
                position_ = std::clamp(position_, 0L, count - 1);
                // Not a tag the cache knows: taken to run to the end of the page.
                *end1 = *end2 = sourceEnd_;
                *hasEnding = true;
                return;
            }
        } while (items_[position_].key != at);
    }
    const CacheItem& item = items_[position_];
    *hasEnding = item.matched && !item.ending;
    *end1 = *hasEnding ? item.end1 : sourceEnd_;
    *end2 = *hasEnding ? item.end2 : sourceEnd_;
}

// ---- the tag tree -----------------------------------------------------------------------

struct Tag {
    Text name;             // as the handlers know it: up to a blank, ">" or "/"
    bool attributes = false;
    size_t begin = 0;      // just after the tag's ">"
    size_t end1 = 0;
    size_t end2 = 0;
    bool hasEnding = false;
};

struct Piece {
    size_t start;
    size_t end;
};

// One page as the parser holds it: its tags in the order the parser walks them, and the
// pieces of text between them.
struct ParsedPage {
    std::vector<Tag> tags;
    std::vector<Piece> pieces;
    size_t treeDepth = 0;
};

// The tag that starts at `at`, read as the toolkit's wxHtmlTag reads it within a parent
// that ends at `end`.
Tag ReadTag(const Text& source, size_t at, size_t end, TagsCache& cache)
{
    Tag tag;
    size_t i = at + 1;
    wchar_t c = 0;
    while (i < end) {
        c = source[i++];
        if (IsBlank(c) || c == L'>' || c == L'/')
            break;
        tag.name += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    }
    if (source[i - 1] != L'>') {
        tag.attributes = true;
        enum { BeforeName, Name, BeforeEquals, BeforeValue, Value } state = BeforeName;
        wchar_t quote = 0;
        while (i < end) {
            c = source[i++];
            if (c == L'>' && !(state == Value && quote != 0))
                break;
            switch (state) {
            case BeforeName:
                if (!IsBlank(c))
                    state = Name;
                break;
            case Name:
                if (IsBlank(c))
                    state = BeforeEquals;
                else if (c == L'=')
                    state = BeforeValue;
                break;
            case BeforeEquals:
                if (c == L'=')
                    state = BeforeValue;
                else if (!IsBlank(c))
                    state = Name;
                break;
            case BeforeValue:
                if (!IsBlank(c)) {
                    quote = c == L'"' || c == L'\'' ? c : 0;
                    state = Value;
                }
                break;
            case Value:
                if ((quote != 0 && c == quote) || (quote == 0 && IsBlank(c)))
                    state = BeforeName;
                break;
            }
        }
    }
    tag.begin = i;
    cache.Query(at, &tag.end1, &tag.end2, &tag.hasEnding);
    tag.end1 = std::min(tag.end1, end);
    tag.end2 = std::min(tag.end2, end);
    return tag;
}

// Builds the tree as wxHtmlParser::CreateDOMSubTree does, a frame of ours for each of its
// calls; stops once it is deeper than `stopAbove`.
ParsedPage BuildTree(const Text& source, size_t stopAbove)
{
    struct Frame {
        bool cdata;
        size_t i;
        size_t textBeginning;
        size_t end;
    };
    ParsedPage page;
    TagsCache cache(source);
    std::vector<Frame> frames;
    if (!source.empty())
        frames.push_back({false, 0, 0, source.size()});
    page.treeDepth = frames.size();
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (f.cdata || f.i >= f.end) {
            if (f.end > f.textBeginning)
                page.pieces.push_back({f.textBeginning, f.end});
            frames.pop_back();
            continue;
        }
        if (source[f.i] != L'<') {
            ++f.i;
            continue;
        }
        if (f.i > f.textBeginning)
            page.pieces.push_back({f.textBeginning, f.i});
        size_t at = f.i;
        if (SkipComment(source, &at)) {
            f.i = f.textBeginning = at + 1;
        } else if (f.i + 1 < f.end && source[f.i + 1] != L'/') {
            Tag tag = ReadTag(source, f.i, f.end, cache);
            f.i = f.textBeginning = tag.hasEnding ? tag.end2 : tag.begin;
            const bool child = tag.hasEnding;
            const Frame inner{IsCdata(tag.name), tag.begin, tag.begin, tag.end1};
            page.tags.push_back(std::move(tag));
            if (child && inner.end > inner.i) {
                frames.push_back(inner);
                page.treeDepth = std::max(page.treeDepth, frames.size());
                if (page.treeDepth > stopAbove)
                    return page;
            }
        } else {
            while (f.i < f.end && source[f.i] != L'>')
                ++f.i;
            f.textBeginning = f.i + 1;
        }
    }
    return page;
}

// ---- the handlers' recursion ----------------------------------------------------------

// What a preformatted block becomes before it is read again: line ends turn into <br>
// tags, the text of tags is kept as it is.
Text LinebreaksAsTags(const Text& text)
{
    Text out;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'<') {
            while (i < text.size() && text[i] != L'>')
                out += text[i++];
            out += L'>';
            if (i == text.size())
                return out;
        } else if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            out += L"<br>";
        } else {
            out += c;
        }
    }
    return out;
}

class Reader {
public:
    Reader(size_t stopAbove, size_t rereadBudget)
        : stopAbove_(stopAbove), rereadBudget_(rereadBudget) {}
    // The depth of reading `source` as a page that starts `base` levels down.
    size_t Read(const Text& source, size_t base);

private:
    size_t stopAbove_;
    size_t rereadBudget_;
};

size_t Reader::Read(const Text& source, size_t base)
{
    const ParsedPage page = BuildTree(source, stopAbove_ > base ? stopAbove_ - base : 0);
    size_t deepest = base + page.treeDepth;
    if (deepest > stopAbove_ || source.empty())
        return deepest;

    // wxHtmlParser::DoParsing, a frame of ours for each of its calls.
    struct Frame {
        size_t begin;
        size_t end;
    };
    const size_t tagCount = page.tags.size();
    const size_t pieceCount = page.pieces.size();
    size_t curTag = 0;
    size_t curPiece = 0;
    std::vector<Frame> frames{{0, source.size()}};
    while (!frames.empty()) {
        deepest = std::max(deepest, base + frames.size());
        if (deepest > stopAbove_)
            return deepest;
        Frame& f = frames.back();
        if (f.begin >= f.end) {
            frames.pop_back();
            continue;
        }
        while (curTag < tagCount && page.tags[curTag].begin < f.begin)
            ++curTag;
        while (curPiece < pieceCount && page.pieces[curPiece].start < f.begin)
            ++curPiece;
        if (curPiece < pieceCount &&
            (curTag == tagCount || page.pieces[curPiece].start < page.tags[curTag].begin)) {
            f.begin = page.pieces[curPiece++].end;
            continue;
        }
        if (curTag == tagCount) {
            frames.pop_back();
            continue;
        }
        const Tag& tag = page.tags[curTag++];
        f.begin = tag.hasEnding ? tag.end2 : tag.begin;
        if (tag.name == L"PRE") {
            // Read again as a page of its own, one level below the handler.
            const size_t length = tag.end1 > tag.begin ? tag.end1 - tag.begin : 0;
            if (length > rereadBudget_)
                return stopAbove_ + 1;
            rereadBudget_ -= length;
            const Text inner = LinebreaksAsTags(source.substr(tag.begin, length));
            deepest = std::max(deepest, Read(inner, base + frames.size() + 1));
            continue;
        }
        const bool readsOn = NestsWhenUnclosed(tag.name) ||
                             (tag.attributes && NestsWhenUnclosedWithAttributes(tag.name));
        if (tag.hasEnding || readsOn)
            frames.push_back({tag.begin, tag.end1});
    }
    return deepest;
}

}  // namespace

size_t PageNestingDepth(const wxString& page, size_t stopAbove)
{
    const Text source = page.ToStdWstring();
    Reader reader(stopAbove, kMostRereadCharacters);
    return reader.Read(source, 0);
}
