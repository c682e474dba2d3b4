#pragma once

#include <QCoreApplication>

// Long work keeps the window alive by letting it handle what is pending at fixed points.
inline void HandlePendingEvents() { QCoreApplication::processEvents(); }
