// The stand-in host: a small application that loads the plug-in the way the real host
// does and calls its entry points, one command per run.
//
//   qvhost [--stderr-log] describe [ICON.png]
//   qvhost [--stderr-log] about
//   qvhost [--stderr-log] configure SERVER DATABASE USER
//   qvhost [--stderr-log] print SERVER DATABASE USER SERIAL YEAR MONTH DAY
//   qvhost sample SERVER DATABASE USER
//   qvhost template ARCHIVE.zip
//   qvhost check SERVER DATABASE USER
//
// The password comes from QV_PASSWORD or a prompt (never from the command line). The
// plug-in is the file named by QV_PLUGIN, else the one this program was built with. An
// empty SERVER ("") opens DATABASE through the embedded engine.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/crt.h>
#include <wx/log.h>

#include "host/password.h"
#include "host/plugin_library.h"
#include "host/sample_database.h"
#include "host/sample_template.h"
#include "database/database.h"
#include "plugin/icon_xpm.h"

namespace {

const int kUsageError = 2;

void PrintUsage()
{
    std::fputs("usage:\n"
               "  qvhost [--stderr-log] describe [ICON.png]\n"
               "  qvhost [--stderr-log] about\n"
               "  qvhost [--stderr-log] configure SERVER DATABASE USER\n"
               "  qvhost [--stderr-log] print SERVER DATABASE USER SERIAL YEAR MONTH DAY\n"
               "  qvhost sample SERVER DATABASE USER\n"
               "  qvhost template ARCHIVE.zip\n"
               "  qvhost check SERVER DATABASE USER\n"
               "The password is read from QV_PASSWORD or asked for; --stderr-log shows the\n"
               "plug-in's error log on standard error only, for unattended runs.\n",
               stderr);
}

wxString PluginPath()
{
    if (const char* path = std::getenv("QV_PLUGIN"))
        return wxString::FromUTF8(path);
    return wxString::FromUTF8(QV_DEFAULT_PLUGIN);
}

// A text the plug-in copies into a buffer of ours; one spare character keeps it
// terminated even when the text fills the buffer.
template <class Call>
wxString ReadText(int capacity, Call call)
{
    std::vector<wchar_t> buffer(capacity + 1, L'\0');
    call(buffer.data(), capacity);
    return wxString(buffer.data());
}

int Describe(const PluginEntryPoints& plugin, const wxString& iconPath)
{
    const int capacity = 256;
    int version = 0;
    int info = 0;
    plugin.get_module_version(&version);
    plugin.get_module_info(&info);
    wxPrintf("module name:    %s\n", ReadText(capacity, [&](wchar_t* b, int c) {
                 plugin.get_module_name(b, c);
             }));
    wxPrintf("module version: %d (0x%x)\n", version, version);
    wxPrintf("module info:    %d\n", info);
    wxPrintf("menu item:      %s\n", ReadText(capacity, [&](wchar_t* b, int c) {
                 plugin.get_menu_item(0, b, c);
             }));

    std::vector<wchar_t> caption(capacity + 1, L'\0');
    std::vector<wchar_t> hint(capacity + 1, L'\0');
    std::vector<const char*> icon(ICON_XPM_LINES, nullptr);
    plugin.get_toolbar_item(0, caption.data(), capacity, hint.data(), capacity, icon.data(),
                            static_cast<unsigned>(icon.size() * sizeof(icon[0])));
    wxPrintf("toolbar:        %s (hint: %s)\n", wxString(caption.data()), wxString(hint.data()));

    // The host's toolbar bitmap is built from the line table, just as the toolkit's XPM
    // decoder reads it.
    wxImage image(icon.data());
    if (!image.IsOk()) {
        wxLogError("The toolbar icon could not be decoded.");
        return 1;
    }
    wxPrintf("toolbar icon:   %d x %d, header \"%s\"\n", image.GetWidth(), image.GetHeight(),
             icon[0]);
    if (!image.SaveFile(iconPath, wxBITMAP_TYPE_PNG))
        return 1;
    wxPrintf("                saved as %s\n", iconPath);
    return 0;
}

int BuildSample(const wxString& server, const wxString& database, const wxString& user)
{
    const qvsample::Target target{server.ToStdString(), database.ToStdString(),
                                  user.ToStdString(), ReadPassword()};
    try {
        qvsample::CreateDefaultSample(target);
    } catch (const IBPP::Exception& failure) {
        std::fprintf(stderr, "the sample database could not be built:\n%s\n", failure.what());
        return 1;
    }
    wxPrintf("sample database built: %s\n", database);
    return 0;
}

// Connects through the plug-in's database object, as the working calls do, and shows what
// the connection found.
int CheckConnection(const wxString& server, const wxString& database, const wxString& user)
{
    TQuorvanDatabase db;
    db.ServerName = server;
    db.DatabaseName = database;
    db.UserName = user;
    db.UserPassword = wxString(ReadPassword());
    const int code = db.ConnectDatabase();
    if (code != DBERR_NONE) {
        db.ProcessError(code);
        db.DisconnectDatabase();
        return 1;
    }
    int version = 0;
    try {
        version = db.GetDBVersion(db.Database);
    } catch (const IBPP::Exception& failure) {
        std::fprintf(stderr, "%s\n", failure.ErrorMessage());
    }
    wxPrintf("connected to:   %s\n", server.empty() ? database : server + ":" + database);
    wxPrintf("server version: %s\n", db.GetServerVersion());
    wxPrintf("user:           %s (%s, group %d)\n", db.UserName, db.UserFullName, db.UserGroup);
    wxPrintf("schema version: %d (0x%x)\n", version, version);
    db.DisconnectDatabase();
    return 0;
}

bool ToInt(const wxString& text, int* value)
{
    long number = 0;
    if (!text.ToLong(&number) || number < INT_MIN || number > INT_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

int WriteTemplate(const wxString& archive)
{
    try {
        qvsample::WriteSampleTemplate(archive.ToStdString(wxConvUTF8));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "the sample report template could not be written:\n%s\n",
                     failure.what());
        return 1;
    }
    wxPrintf("sample report template written: %s\n", archive);
    return 0;
}

class QvHostApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        for (int i = 1; i < argc; ++i)
            args_.push_back(argv[i]);
        if (!args_.empty() && args_[0] == "--stderr-log") {
            args_.erase(args_.begin());
            delete wxLog::SetActiveTarget(new wxLogStderr);
        } else {
            // The plug-in's error log is shown to the user and kept on standard error.
            wxLog::SetActiveTarget(new wxLogGui);
            new wxLogChain(new wxLogStderr);
        }
        return true;
    }

    int OnRun() override
    {
        int result = Run();
        wxLog::FlushActive();
        return result;
    }

private:
    std::vector<wxString> args_;

    int Run()
    {
        if (args_.empty()) {
            PrintUsage();
            return kUsageError;
        }
        const wxString command = args_[0];
        const size_t count = args_.size() - 1;
        if (command == "sample") {
            if (count != 3)
                return Usage();
            return BuildSample(args_[1], args_[2], args_[3]);
        }
        if (command == "template") {
            if (count != 1)
                return Usage();
            return WriteTemplate(args_[1]);
        }
        if (command == "check") {
            if (count != 3)
                return Usage();
            return CheckConnection(args_[1], args_[2], args_[3]);
        }
        if (command != "describe" && command != "about" && command != "configure" &&
            command != "print")
            return Usage();

        PluginLibrary library(PluginPath());
        if (!library.IsLoaded()) {
            wxLogError("The plug-in %s could not be loaded.", PluginPath());
            return 1;
        }
        const PluginEntryPoints& plugin = library.Exports();

        if (command == "describe") {
            if (count > 1)
                return Usage();
            return Describe(plugin, count == 1 ? args_[1] : wxString("vuvuvuvizo-icon.png"));
        }
        if (command == "about") {
            if (count != 0)
                return Usage();
            return plugin.about();
        }
        if (command == "configure") {
            if (count != 3)
                return Usage();
            const wxString password = wxString(ReadPassword());
            return plugin.configure(args_[1].wc_str(), args_[2].wc_str(), args_[3].wc_str(),
                                    password.wc_str());
        }
        // print
        int year = 0;
        int month = 0;
        int day = 0;
        if (count != 7 || !ToInt(args_[5], &year) || !ToInt(args_[6], &month) ||
            !ToInt(args_[7], &day))
            return Usage();
        const wxString password = wxString(ReadPassword());
        return plugin.execute(0, args_[1].wc_str(), args_[2].wc_str(), args_[3].wc_str(),
                              password.wc_str(), 0, 0, args_[4].wc_str(), 0, year, month, day);
    }

    int Usage()
    {
        PrintUsage();
        return kUsageError;
    }
};

}  // namespace

wxIMPLEMENT_APP(QvHostApp);
