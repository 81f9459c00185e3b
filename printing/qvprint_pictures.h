// What the pictures of a filled report page cost the HTML engine to show. The engine decodes
// every picture whole, once for each tag that shows it, and keeps it while the page is
// shown or printed; a few bytes of a picture can promise gigabytes.
#ifndef QV_PRINTING_QVPRINT_PICTURES_H
#define QV_PRINTING_QVPRINT_PICTURES_H

#include <wx/string.h>

// Whether all the pictures that `page`, lying at the file `pageFile`, makes the engine
// decode hold no more than kLargestPicturePixels together, each picture counted once for
// every tag that shows it, wherever it comes from. A picture whose decoded size cannot be
// told from its headers does not fit. Nothing is decoded here; the page must already be
// known to be shallow enough for the toolkit's parser.
bool PagePicturesFit(const wxString& page, const wxString& pageFile);

#endif
