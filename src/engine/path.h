// Paths: the catalogue's and those made at run time, and walking them.
// While an instance walks a path the motion stage sets its x and y, keeps its
// speed at 0 and turns its direction to each step's motion.
#pragma once

#include "engine/runner.h"

namespace eng {

// End actions of path_start.
constexpr double path_action_stop = 0, path_action_restart = 1, path_action_continue = 2, path_action_reverse = 3;

double path_add();  // an empty, straight, open path
void path_delete(double path);
bool path_exists(double path);
void path_add_point(double path, double x, double y, double speed);
void path_clear_points(double path);
void path_set_closed(double path, bool closed);
void path_set_kind(double path, double kind);  // 0 straight, 1 smooth
void path_set_precision(double path, double precision);
double path_get_length(double path);
double path_get_number(double path);
double path_get_point_x(double path, double n);
double path_get_point_y(double path, double n);
double path_get_x(double path, double pos);  // pos 0 is the start, 1 the end
double path_get_y(double path, double pos);

// An index that names no path, or a path of length 0, leaves the instance on
// no path; an absolute path puts it on the path's first point at once, a
// relative one is laid from where it stands.
void path_start(double path, double speed, double endaction, bool absolute);
void path_end();

// The motion stage's path step for one instance.
void path_step(Runner& r, Instance& inst);

}  // namespace eng
