// The shell objects the reader code refers to. The fuzz targets never open
// an archive through the Loader and never log.
#include "app/log.h"
#include "resources/loader.h"

Log coreLog;
Loader loader(nullptr);
