#include "plugin/globals.h"

// Defined together so that Options is built before DB and outlives it. Neither reads the
// settings store or the database here: every working call loads and connects itself.
TQuorvanOptions Options;
TQuorvanDatabase DB;
