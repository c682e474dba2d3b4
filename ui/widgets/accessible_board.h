// The board picture as assistive technology reads it: a table whose cells are named by
// column letter and row number ("d3", as players write moves) and their content, and which a
// press through the interface plays.
#pragma once

class BoardPicture;

// Makes Qt describe every board picture as such a table; safe to call more than once.
void InstallAccessibleBoard();

// Tells assistive technology that cell (x, y) of the picture has a new content.
void TellCellChanged(BoardPicture& picture, int x, int y);
