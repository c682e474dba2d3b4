// The board picture as assistive technology reads it: a table whose cells are named by
// column letter and row number ("d3", as players write moves) and their content, and which a
// press through the interface plays.
#pragma once

#include <QString>

class BoardPicture;

// Makes Qt describe every board picture as such a table; safe to call more than once.
void InstallAccessibleBoard();

// Removes the picture's table and cells. The picture calls it as it starts to be destroyed:
// Qt removes them only as the picture's QWidget part goes, and whatever read them in between
// would take that part for a whole board picture.
void ForgetAccessibleBoard(BoardPicture& picture);

// Tells assistive technology that cell (x, y) of the picture has a new content.
void TellCellChanged(BoardPicture& picture, int x, int y);

// What the cell is called: its column and row, then its content ("d3 黑").
QString CellTitle(const BoardPicture& picture, int x, int y);
