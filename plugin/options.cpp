#include "plugin/options.h"

#include <limits>
#include <memory>

#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/log.h>

namespace {

// Windows keeps these settings in the registry. Here the toolkit's configuration class is
// the file-based one: the user's file ($HOME/.vuvuvuvizo) takes every write, and the
// machine-wide file (/etc/vuvuvuvizo.conf) is only read, as a fallback for values the user
// has not stored. The vendor name stays empty so that the toolkit takes the host's; unlike
// a registry key, the files' names do not depend on it.
//
// Values are read as they are written: the file store would otherwise expand environment
// variables in what it reads, and the next save would replace a template path such as
// $HOME/t.zip by the path it expanded to.
std::unique_ptr<wxConfigBase> OpenStore()
{
    auto store = std::make_unique<wxFileConfig>(
        "vuvuvuvizo", wxEmptyString, wxEmptyString, wxEmptyString,
        wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    store->SetExpandEnvVars(false);
    return store;
}

// The toolkit's typed integer read of a file value keeps the leading digits of a text such
// as "12abc" and reports failure only afterwards; a hand-edited file must not half-set a
// field, so the whole text has to be a number that fits.
void ReadInt(const wxConfigBase& store, const wxString& name, int* field)
{
    wxString text;
    long value = 0;
    if (store.Read(name, &text) && text.Trim().Trim(false).ToLong(&value) &&
        value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        *field = static_cast<int>(value);
}

}  // namespace

TQuorvanOptions::TQuorvanOptions()
{
    InitDefaults();
}

void TQuorvanOptions::InitDefaults()
{
    WindowLeft = 0;
    WindowTop = 0;
    DisplayField.clear();
    TemplateName.clear();
    PrintPreview = false;
}

// The settings store reports nothing: the file-based store would otherwise log a
// hand-edited line it cannot parse, or a user's file it cannot write, to the host's log.
void TQuorvanOptions::Load()
{
    wxLogNull quiet;
    Load(*OpenStore());
}

void TQuorvanOptions::Save()
{
    wxLogNull quiet;
    // The file is written when the store is destroyed, at the end of this statement.
    Save(*OpenStore());
}

// A value that is missing or unreadable leaves its field as it was.
void TQuorvanOptions::Load(wxConfigBase& store)
{
    ReadInt(store, "WindowLeft", &WindowLeft);
    ReadInt(store, "WindowTop", &WindowTop);
    store.Read("DisplayField", &DisplayField);
    store.Read("TemplateName", &TemplateName);
    store.Read("PrintPreview", &PrintPreview);
}

void TQuorvanOptions::Save(wxConfigBase& store) const
{
    store.Write("WindowLeft", WindowLeft);
    store.Write("WindowTop", WindowTop);
    store.Write("DisplayField", DisplayField);
    store.Write("TemplateName", TemplateName);
    store.Write("PrintPreview", PrintPreview);
}
