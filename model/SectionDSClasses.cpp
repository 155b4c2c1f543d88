/*
 * Section records copy whole by plain assignment.
 */
#include "model/SectionDSClasses.h"


void TSection::Assign(const TSection& source) { *this = source; }

