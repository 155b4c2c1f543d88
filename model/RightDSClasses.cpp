/*
 * Implements TRight::Assign by copy assignment from the source record.
 */
#include "model/RightDSClasses.h"


void TRight::Assign(const TRight& source) { *this = source; }

