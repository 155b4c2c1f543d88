#pragma once
#include <QString>

// A new identifier: 38 characters, upper-case, braces included.
QString NewGUID();
