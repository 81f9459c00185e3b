// The plug-in's settings: the print dialog's last position, the chosen description field
// and report template, and whether prints are previewed instead.
#ifndef QV_PLUGIN_OPTIONS_H
#define QV_PLUGIN_OPTIONS_H

#include <wx/string.h>

class wxConfigBase;

class TQuorvanOptions {
public:
    int WindowLeft;
    int WindowTop;
    wxString DisplayField;
    wxString TemplateName;
    bool PrintPreview;

    TQuorvanOptions();

    void InitDefaults();
    // Read and write the plug-in's own settings store (see options.cpp).
    void Load();
    void Save();

    // The same, on a store the caller opened.
    void Load(wxConfigBase& store);
    void Save(wxConfigBase& store) const;
};

#endif
