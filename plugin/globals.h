// The module's two global objects, built when the library is loaded and destroyed, in the
// reverse order, when it is unloaded: the settings and the one database connection.
#ifndef QV_PLUGIN_GLOBALS_H
#define QV_PLUGIN_GLOBALS_H

#include "database/database.h"
#include "plugin/options.h"

extern TQuorvanOptions Options;
extern TQuorvanDatabase DB;

#endif
