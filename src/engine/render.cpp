/*
 * Works out how room space lands on the window and feeds a recorded frame to a back end.
 * make_screen() chains the affine maps into one room-to-window map, which the frame carries in its
 * screen. replay_frame() later pairs that map with each room-space command and the identity with
 * each GUI command. Trails are unrolled on the way, so draw() receives plain commands in recorded
 * order.
 */
#include "engine/render.h"

#include <cmath>

#include "engine/maths.h"

namespace eng {

Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b,       o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d,       o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine Affine::inverse() const {
    double det = a * d - b * c;
    // A map that flattens the plane, such as a scale by 0, has no inverse; the identity comes back
    // instead of a division by zero.
    if (det == 0) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::rotate(double deg) {
    double s = std::sin(degtorad(deg)), c = std::cos(degtorad(deg));
    // y grows down, so a counter-clockwise turn on screen takes (1, 0) towards (0, -1).
    return {c, -s, s, c, 0, 0};
}

Screen make_screen(int window_w, int window_h, bool views_enabled, const std::vector<ViewInfo>& views,
                   double room_w, double room_h) {
    Screen s;
    s.window_w = window_w > 0 ? window_w : 1;
    s.window_h = window_h > 0 ? window_h : 1;
    if (views_enabled && !views.empty() && views[0].visible) {
        s.view = views[0];
    } else {
        // No view: the room itself is the view and the port.
        s.view.visible = true;
        s.view.wview = s.view.wport = room_w > 0 ? room_w : 1;
        s.view.hview = s.view.hport = room_h > 0 ? room_h : 1;
    }
    const ViewInfo& v = s.view;
    double wport = v.wport > 0 ? v.wport : 1, hport = v.hport > 0 ? v.hport : 1;
    // These sizes are divisors below. A view size is replaced only when it is 0, so a negative one
    // passes through and mirrors the picture.
    double wview = v.wview != 0 ? v.wview : 1, hview = v.hview != 0 ? v.hview : 1;
    // The port fills the window's width and sits centred in its height (letterboxed).
    s.port_scale = s.window_w / wport;
    s.port_x0 = v.xport * s.port_scale;
    // For a 1280x720 port at yport 0 in a 1920x1200 window, the scale is 1.5, the scaled height
    // 1080 and the offset (1200 - 1080) / 2 = 60.
    s.port_y0 = (s.window_h - hport * s.port_scale) / 2 + v.yport * s.port_scale;
    // The view's angle turns the camera counter-clockwise, so the room turns clockwise on screen.
    s.room_to_window = Affine::translate(-(v.xview + wview / 2), -(v.yview + hview / 2))
                           .then(Affine::rotate(-v.angle))
                           .then(Affine::translate(wview / 2, hview / 2))
                           .then(Affine::scale(wport / wview * s.port_scale, hport / hview * s.port_scale))
                           .then(Affine::translate(s.port_x0, s.port_y0));
    return s;
}

// `out` must be a different record from `f`: its commands are cleared before those of `f` are
// read.
void expand_frame(const FrameRecord& f, FrameRecord& out) {
    out.step = f.step;
    out.screen = f.screen;
    out.clear_colour = f.clear_colour;
    out.uniforms = f.uniforms;
    out.cmds.clear();
    for (const DrawCmd& c : f.cmds) {
        if (c.kind == DrawCmd::Kind::Trail) for_each_copy(c, [&](const DrawCmd& one) { out.cmds.push_back(one); });
        else out.cmds.push_back(c);
    }
}

void replay_frame(const FrameRecord& f, Renderer& out) {
    out.begin(f);
    // GUI commands are already in window pixels, so they get the identity.
    const Affine gui{};
    for (const DrawCmd& c : f.cmds) {
        const Affine& m = c.gui ? gui : f.screen.room_to_window;
        if (c.kind == DrawCmd::Kind::Trail) for_each_copy(c, [&](const DrawCmd& one) { out.draw(one, m); });
        else out.draw(c, m);
    }
    out.end();
}

}  // namespace eng
