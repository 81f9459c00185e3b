// How much of the machine a report template may claim. A template is a file that anyone
// may have made; these bounds keep a broken or hostile one from filling the disk or the
// memory of the host, whose user-interface thread the report run shares.
#ifndef QV_PRINTING_QVPRINT_LIMITS_H
#define QV_PRINTING_QVPRINT_LIMITS_H

#include <cstddef>
#include <cstdint>

// All entries of a template together, unpacked: the page and its pictures and style sheets.
const size_t kLargestUnpackedTemplate = size_t(32) << 20;   // 32 MiB

// The entries of a template's archive, folders and repeated names among them. A protocol's
// template holds a page and a few pictures; the archive reader's work grows with each entry.
const size_t kMostTemplateEntries = 1000;

// The pixels of all the pictures that one page shows, as their headers give them, each
// counted once for every tag that shows it. A picture is decoded whole, at three to four
// bytes a pixel, and its few compressed bytes can promise gigabytes. A full A4 page at
// 600 dpi (4961 x 7016) is about 35 million pixels; a protocol's pictures need less, and
// pictures of this size take about 200 MiB to show.
const int64_t kLargestPicturePixels = 40000000;

// The filled page, in characters. The HTML engine spends over a hundred bytes on each word
// of a page, so a page of this size costs a few hundred MiB to lay out; a protocol of one
// measurement holds a few thousand characters.
const size_t kLargestFilledPage = size_t(2) << 20;

// The levels of nesting of the filled page as the HTML parser recurses to read it
// (PageNestingDepth); on the default 8 MiB stack the parser overflows from about 13,000.
const size_t kDeepestPageNesting = 2000;

// The work of the HTML parser's scans over the filled page, in units of about a nanosecond
// of the toolkit's (PageNestingDepth): an ending tag that pairs with nothing steps back over
// every tag before it, an unclosed comment or script reads to the end of the page, each one.
// A page that takes more counts as too deep. 50,000 unpaired "</x>" after 50,000 "<p>"
// (350 k characters) took 13.5 s and cost about 13,000 million; 13,000 of each, about this
// bound, take 1.3 s. Paired tags cost a step or two each: a long table of a quarter of the
// largest page stays far below.
const size_t kMostParsingWork = size_t(1000) << 20;

// The cells of the grids of all the tables of a page, each grid as many rows and columns as
// its cells and their spans reach (PageTablesFit). The engine keeps about 32 bytes a cell
// and visits every one to lay a table out: 10 cells of row span 1,000,000 took 2 s and
// 369 MiB. A protocol's tables hold a few hundred cells, and a page of the largest size
// can fill at most about 230,000; a million cost about 40 MiB.
const int64_t kLargestTableCells = 1000000;

// The columns of one table, and the page's tables' columns weighed together (each table's
// count squared). The engine sizes each column against all the others, again at each
// layout: one cell of column span 100,000 held the preview for 7 s, one of 1,000,000 for
// more than 40 s; 10,000 took 0.16 s.
const int64_t kMostTableColumns = 10000;

// Either side of a graph cell, in HTML units (pixels at scale 1): more than the long side
// of an A2 sheet. The graph keeps a few values per pixel column of its cell.
const int kLargestGraphSide = 2400;

#endif
