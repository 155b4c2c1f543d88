/*
 * Copies one department into another through its default member-wise assignment.
 */
#include "model/DepartmentClasses.h"


void TDepartment::Assign(const TDepartment& source) { *this = source; }

