// The plug-in as the host sees it: a library loaded through the toolkit's plug-in manager,
// so that its toolkit modules are registered and initialised, and its eight entry points.
#ifndef QV_HOST_PLUGIN_LIBRARY_H
#define QV_HOST_PLUGIN_LIBRARY_H

#include <cstdint>

#include <wx/string.h>

class wxPluginLibrary;

struct PluginEntryPoints {
    int (*get_module_name)(wchar_t* buffer, int capacity) = nullptr;
    int (*get_module_version)(int* version) = nullptr;
    int (*get_module_info)(int* info) = nullptr;
    int (*get_menu_item)(int index, wchar_t* buffer, int capacity) = nullptr;
    int (*get_toolbar_item)(int index, wchar_t* caption, int captionCapacity, wchar_t* hint,
                            int hintCapacity, void* icon, unsigned iconSize) = nullptr;
    int (*about)() = nullptr;
    int (*configure)(const wchar_t* server, const wchar_t* database, const wchar_t* user,
                     const wchar_t* password) = nullptr;
    int (*execute)(intptr_t, const wchar_t* server, const wchar_t* database,
                   const wchar_t* user, const wchar_t* password, intptr_t, intptr_t,
                   const wchar_t* serial, intptr_t, int year, int month, int day) = nullptr;
};

class PluginLibrary {
public:
    // Loads the library file at path as given. IsLoaded() tells whether it and all eight
    // entry points were found; the toolkit has logged why not.
    explicit PluginLibrary(const wxString& path);
    // Releases the library through the plug-in manager, which drops its entry for the
    // library with the last release, so that the same file can be loaded again later in
    // the process. The toolkit needs the release before it shuts down.
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool IsLoaded() const { return library_ != nullptr; }
    const PluginEntryPoints& Exports() const { return exports_; }

private:
    void Release();

    wxString path_;
    wxPluginLibrary* library_ = nullptr;
    PluginEntryPoints exports_;
};

#endif
