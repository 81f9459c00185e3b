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

// What the toolkit's scans over the page cost, in units of about a nanosecond of its work,
// as measured on wx 3.2.2: a step back over an earlier tag while an ending tag looks for its
// opening one (5,000 million steps took 5.2 s), a comparison of names on the way (4 ns, and
// a third of one for each character of a long name), a character read while looking for the
// end of a comment or of a script or style element (1 to 1.5 ns), a step of the cache's
// search for a tag it is asked about. An unpaired ending tag steps back over every tag
// before it, and an unclosed comment or script is read to the end of the page, for each of
// them: a page within every other bound can take the parser minutes.
const size_t kCostOfAComparison = 4;
const size_t kCharactersOfAComparisonUnit = 3;
const size_t kCostOfACdataCharacter = 2;

// The parsing work left for one page; once it is spent, the page counts as too deep.
class Work {
public:
    explicit Work(size_t budget) : left_(budget) {}
    void Spend(size_t cost) { left_ = cost > left_ ? 0 : left_ - cost; }
    bool Spent() const { return left_ == 0; }

private:
    size_t left_;
};

// The open tags not yet paired, by their place among the cache's tags: how many of them lie
// in a range, for the comparisons an ending tag makes on its way back.
class UnpairedTags {
public:
    explicit UnpairedTags(size_t count) : counts_(count + 1, 0) {}
    void Add(size_t index, int delta)
    {
        for (size_t i = index + 1; i < counts_.size(); i += i & (~i + 1))
            counts_[i] += delta;
    }
    // Those before `index`.
    size_t Before(size_t index) const
    {
        long sum = 0;
        for (size_t i = index; i > 0; i -= i & (~i + 1))
            sum += counts_[i];
        return static_cast<size_t>(sum);
    }

private:
    std::vector<long> counts_;
};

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
// comment's closing ">", or on its second "-" when it has none. What reading it took is
// spent from `work`.
bool SkipComment(const Text& source, size_t* at, Work& work)
{
    const size_t end = source.size();
    size_t p = *at;
    if (p + 3 >= end || source.compare(p, 4, L"<!--") != 0)
        return false;
    p += 3;
    *at = p;
    const size_t start = p;
    // The toolkit reads on character by character, counting dashes, to a ">" after two or
    // more dashes; blanks after the second dash keep the count. Only the run of dashes and
    // blanks just before each ">" decides, so the search goes from one ">" to the next.
    for (p = source.find(L'>', start + 1); p != Text::npos; p = source.find(L'>', p + 1)) {
        size_t run = p;
        while (run > start + 1 && (source[run - 1] == L'-' || IsBlank(source[run - 1])))
            --run;
        int dashes = 0;
        for (size_t q = run; q < p; ++q) {
            if (IsBlank(source[q]) && dashes >= 2)
                continue;
            dashes = source[q] == L'-' ? dashes + 1 : 0;
        }
        if (dashes >= 2) {
            *at = p;
            break;
        }
    }
    work.Spend((p == Text::npos ? end : p) - start);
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
    // Builds the cache as the toolkit does, and spends from `work` what the toolkit's
    // building takes; stops once the work is spent.
    TagsCache(const Text& source, Work& work);
    // What the toolkit's QueryTag answers for the tag at `at`.
    void Query(size_t at, size_t* end1, size_t* end2, bool* hasEnding);

private:
    size_t SkipCdata(const Text& source, size_t pos, const Text& name) const;

    std::vector<CacheItem> items_;
    size_t sourceEnd_;
    long position_ = 0;
    Work& work_;
};

TagsCache::TagsCache(const Text& source, Work& work) : sourceEnd_(source.size()), work_(work)
{
    const size_t end = source.size();
    // The open tags not yet paired, by name; an ending pairs with the latest of its name.
    std::map<Text, std::vector<size_t>> open;
    UnpairedTags unpaired(static_cast<size_t>(std::count(source.begin(), source.end(), L'<')));
    for (size_t pos = 0; pos < end && !work.Spent(); ++pos) {
        if (source[pos] != L'<')
            continue;
        if (SkipComment(source, &pos, work))
            continue;
        CacheItem item;
        item.key = pos++;
        Text name;
        while (pos < end && name.size() < 255 && source[pos] != L'>' && !std::iswspace(source[pos]))
            name += static_cast<wchar_t>(std::towupper(source[pos++]));
        while (pos < end && source[pos] != L'>')
            ++pos;
        const size_t index = items_.size();
        if (item.key + 1 < end && source[item.key + 1] == L'/') {
            item.ending = true;
            // The toolkit steps back from the ending tag over every earlier tag down to
            // the one it pairs with, or to the first, comparing names with each open one.
            size_t from = 0;
            bool paired = false;
            auto found = open.find(name.substr(1));
            if (found != open.end() && !found->second.empty()) {
                paired = true;
                from = found->second.back();
                CacheItem& begin = items_[from];
                found->second.pop_back();
                begin.matched = true;
                begin.end1 = item.key;
                begin.end2 = pos + 1;
            }
            const size_t comparisons = unpaired.Before(index) - unpaired.Before(from);
            work.Spend(index - from + 1);
            work.Spend(comparisons * (kCostOfAComparison + name.size() / kCharactersOfAComparisonUnit));
            if (paired)
                unpaired.Add(from, -1);
        } else {
            open[name].push_back(index);
            unpaired.Add(index, 1);
            if (IsCdata(name)) {
                const size_t start = pos;
                pos = SkipCdata(source, pos, name);
                work.Spend(kCostOfACdataCharacter * (pos > start ? pos - start : end - start));
            }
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
        // The toolkit steps from the tag it was last asked about towards this one, one tag
        // at a time; a tag it does not know takes it to the first or the last tag.
        const auto found = std::lower_bound(
            items_.begin(), items_.end(), at,
            [](const CacheItem& item, size_t key) { return item.key < key; });
        if (found == items_.end() || found->key != at) {
            const bool back = at < items_[position_].key;
            work_.Spend(static_cast<size_t>(back ? position_ + 1 : count - position_));
            position_ = back ? 0 : count - 1;
            // Not a tag the cache knows: taken to run to the end of the page.
            *end1 = *end2 = sourceEnd_;
            *hasEnding = true;
            return;
        }
        const long index = found - items_.begin();
        work_.Spend(static_cast<size_t>(std::abs(index - position_)));
        position_ = index;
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
ParsedPage BuildTree(const Text& source, size_t stopAbove, Work& work)
{
    struct Frame {
        bool cdata;
        size_t i;
        size_t textBeginning;
        size_t end;
    };
    ParsedPage page;
    TagsCache cache(source, work);
    std::vector<Frame> frames;
    if (!source.empty())
        frames.push_back({false, 0, 0, source.size()});
    page.treeDepth = frames.size();
    while (!frames.empty() && !work.Spent()) {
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
        if (SkipComment(source, &at, work)) {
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
    Reader(size_t stopAbove, size_t rereadBudget, size_t work)
        : stopAbove_(stopAbove), rereadBudget_(rereadBudget), work_(work) {}
    // The depth of reading `source` as a page that starts `base` levels down.
    size_t Read(const Text& source, size_t base);

private:
    size_t stopAbove_;
    size_t rereadBudget_;
    Work work_;   // of every reading, the blocks read again among them
};

size_t Reader::Read(const Text& source, size_t base)
{
    const ParsedPage page = BuildTree(source, stopAbove_ > base ? stopAbove_ - base : 0, work_);
    if (work_.Spent())
        return stopAbove_ + 1;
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
            if (deepest > stopAbove_)
                return deepest;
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
    Reader reader(stopAbove, kMostRereadCharacters, kMostParsingWork);
    return reader.Read(source, 0);
}
