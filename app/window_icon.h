// The game's icon for its windows, drawn from the same picture as the desktop's icon.
#pragma once

#include <QIcon>

// Renders the icon's drawing at the sizes that task bars and window lists ask for. Needs the
// application object.
QIcon WindowIcon();
