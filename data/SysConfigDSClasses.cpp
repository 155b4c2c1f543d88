#include "data/SysConfigDSClasses.h"

#include "data/engine/MainDM.h"

