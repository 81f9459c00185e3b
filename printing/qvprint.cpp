#include "printing/qvprint.h"

TAssayGraph* AssayGraph = nullptr;
