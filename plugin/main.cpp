// The plug-in's entry points: the eight functions that the host finds by name and calls,
// one at a time, on its user-interface thread. They never report a failure to the host.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include <wx/msgdlg.h>
#include <wx/string.h>

#include "plugin/confdlg.h"
#include "plugin/globals.h"
#include "plugin/icon_xpm.h"
#include "printing/vuvuvuvizo.h"

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Exactly `capacity` characters are written: the text, then zeros. A text that fills the
// buffer gets no terminator, and a capacity of 0 writes nothing.
void BoundedWideCopy(wchar_t* buffer, int capacity, const wchar_t* text)
{
    // A negative capacity would turn into an enormous size; it writes nothing instead.
    if (capacity > 0)
        std::wcsncpy(buffer, text, static_cast<size_t>(capacity));
}

// Copies the host's credentials into the database object and connects. A refused
// connection is reported through the toolkit's error log and closed again; the caller
// then gives up without saving the settings.
bool ConnectWithHostCredentials(const wchar_t* server, const wchar_t* database,
                                const wchar_t* user, const wchar_t* password)
{
    DB.ServerName = server;
    DB.DatabaseName = database;
    DB.UserName = user;
    DB.UserPassword = password;
    int code = DB.ConnectDatabase();
    if (code == DBERR_NONE)
        return true;
    DB.ProcessError(code);
    DB.DisconnectDatabase();
    return false;
}

}  // namespace

QV_EXPORT int qv_get_module_name(wchar_t* buffer, int capacity)
{
    BoundedWideCopy(buffer, capacity, L"VuVuvuvizo");
    return 0;
}

QV_EXPORT int qv_get_module_version(int* version)
{
    *version = 0x101;
    return 0;
}

QV_EXPORT int qv_get_module_info(int* info)
{
    *info = 12;
    return 0;
}

QV_EXPORT int qv_get_menu_item(int index, wchar_t* buffer, int capacity)
{
    if (index != 0)
        return -1;
    BoundedWideCopy(buffer, capacity, L"Print protocol");
    return 0;
}

// The icon buffer receives the table of the icon's line addresses, not pixels: the host
// builds its bitmap from the lines, which stay valid while the library is loaded.
QV_EXPORT int qv_get_toolbar_item(int index, wchar_t* caption, int captionCapacity,
                                  wchar_t* hint, int hintCapacity, void* icon,
                                  unsigned iconSize)
{
    if (index != 0)
        return -1;
    BoundedWideCopy(caption, captionCapacity, L"Print");
    BoundedWideCopy(hint, hintCapacity, L"Print protocol");
    const size_t size = std::min<size_t>(iconSize, sizeof icon_xpm);
    if (size > 0)
        std::memcpy(icon, icon_xpm, size);
    return 0;
}

QV_EXPORT int qv_about()
{
    wxMessageBox(_("Quorvan Protocol printing plugin v1.02"), _("VuVuvuvizo"),
                 wxOK | wxICON_INFORMATION);
    return 0;
}

QV_EXPORT int qv_configure(const wchar_t* server, const wchar_t* database, const wchar_t* user,
                           const wchar_t* password)
{
    Options.InitDefaults();
    Options.Load();
    TConfDialog* dialog = new TConfDialog(nullptr);
    if (!ConnectWithHostCredentials(server, database, user, password)) {
        delete dialog;
        return 0;
    }
    // Only OK changes the two settings; they are saved whichever way the dialog closed.
    dialog->Execute(&Options.TemplateName, &Options.DisplayField);
    delete dialog;
    Options.Save();
    DB.DisconnectDatabase();
    return 0;
}

// Positions 1, 6, 7 and 9 carry nothing the plug-in uses.
QV_EXPORT int qv_execute(intptr_t, const wchar_t* server, const wchar_t* database,
                         const wchar_t* user, const wchar_t* password, intptr_t, intptr_t,
                         const wchar_t* serial, intptr_t, int year, int month, int day)
{
    Options.InitDefaults();
    Options.Load();
    quorvan_printDialog* dialog =
        new quorvan_printDialog("VuVuvuvizo", wxDefaultPosition, wxSize(320, 440));
    if (!ConnectWithHostCredentials(server, database, user, password)) {
        delete dialog;
        return 0;
    }
    // A refusal has shown its own message; the dialog is then deleted unshown.
    if (dialog->SetParams(serial, year, month, day))
        dialog->ShowModal();
    delete dialog;
    Options.Save();
    DB.DisconnectDatabase();
    return 0;
}
