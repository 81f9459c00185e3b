#include "host/plugin_library.h"

#include <wx/dynload.h>
#include <wx/log.h>

namespace {

template <class Function>
bool Resolve(wxPluginLibrary* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library->GetSymbol(name));
    if (function == nullptr)
        wxLogError("The plug-in has no entry point %s.", name);
    return function != nullptr;
}

}  // namespace

PluginLibrary::PluginLibrary(const wxString& path) : path_(path)
{
    // A plain dynamic-library load would register the library's classes but never
    // initialise its toolkit modules; the plug-in manager does both.
    library_ = wxPluginManager::LoadLibrary(path, wxDL_DEFAULT | wxDL_VERBATIM);
    if (library_ == nullptr)
        return;
    bool complete = Resolve(library_, "qv_get_module_name", exports_.get_module_name) &
                    Resolve(library_, "qv_get_module_version", exports_.get_module_version) &
                    Resolve(library_, "qv_get_module_info", exports_.get_module_info) &
                    Resolve(library_, "qv_get_menu_item", exports_.get_menu_item) &
                    Resolve(library_, "qv_get_toolbar_item", exports_.get_toolbar_item) &
                    Resolve(library_, "qv_about", exports_.about) &
                    Resolve(library_, "qv_configure", exports_.configure) &
                    Resolve(library_, "qv_execute", exports_.execute);
    if (!complete)
        Release();
}

PluginLibrary::~PluginLibrary()
{
    Release();
}

void PluginLibrary::Release()
{
    // Not UnrefLib() on the library: that frees the manager's entry but leaves it in the
    // manager's table, and the next load of the same name would use the freed entry.
    if (library_ != nullptr)
        wxPluginManager::UnloadLibrary(path_);
    library_ = nullptr;
}
