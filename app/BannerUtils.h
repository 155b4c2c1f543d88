#pragma once
#include <QPixmap>

class QString;

// The blue banner across the top of the login and about dialogs, 400 x 80 pixels:
// the hotel tile at the left and the two texts beside it. The texts are drawn at run
// time so that they follow the caption language; the picture itself carries none.
QPixmap DrawBanner(const QString& title, const QString& subtitle);
