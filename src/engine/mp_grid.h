// Grid pathfinding: cells marked blocked by the game, routes found by a
// breadth-first search in which a diagonal step costs as much as a straight one.
#pragma once

namespace eng {

// A grid of hcells x vcells cells of cellw x cellh px from (left, top); ids
// count from 0. Made in an instance's event, it is freed with that instance.
double mp_grid_create(double left, double top, double hcells, double vcells, double cellw, double cellh);
void mp_grid_destroy(double grid);
// Marks every cell that an active instance of obj (or of its descendants)
// reaches into, by its mask's shape when prec, else by its bounding box; a
// mask that only touches a cell's edge leaves it free.
void mp_grid_add_instances(double grid, double obj, bool prec);
void mp_grid_add_cell(double grid, double h, double v);
void mp_grid_clear_cell(double grid, double h, double v);
void mp_grid_clear_all(double grid);
double mp_grid_get_cell(double grid, double h, double v);  // -1 blocked, 0 free or outside

// Writes a straight, open route into `path`: the exact start, the centres of
// the cells between, the exact goal. Fails, touching nothing, when the start or
// goal is outside the grid or blocked, or when no route exists. Steps are
// tried W, E, N, S, then SW, NW, SE, NE; a diagonal only past two free sides.
bool mp_grid_path(double grid, double path, double xstart, double ystart, double xgoal, double ygoal, bool allowdiag);

}  // namespace eng
