// The plug-in's 32 x 32 toolbar icon as XPM text lines: the header, 371 colours and 32
// rows. The host builds its toolbar bitmap from a copy of this table of line addresses,
// and the print dialog uses the same picture as its window icon.
#ifndef QV_PLUGIN_ICON_XPM_H
#define QV_PLUGIN_ICON_XPM_H

const int ICON_XPM_LINES = 404;

extern const char* const icon_xpm[ICON_XPM_LINES];

#endif
