/*
 * Draws two kinds of speech bubble, both tilting with a sine of the clock shifted by the speaker's
 * seed, so speakers with different seeds sway out of step. One sizes its bubble to the text and
 * draws on every call; the other keeps a fixed size and is gated by the emitter's flag, distance
 * and two alarms.
 */
#include "speech/scr_talk.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "speech/speech_vars.h"

namespace game {

using namespace speech_vars;

namespace {
// The enemy's Alarm 11 holds the delay, Alarm 10 the time the line shows.
constexpr int kDelayAlarm = 11, kShowAlarm = 10;
// A line of about 17 letters fills the bubble's width.
constexpr double kLettersPerBubble = 17;
constexpr double kBubbleLeft = 100, kBubbleUp = 250;
constexpr double kLineSeparation = 40, kWrapWidth = 260;
}  // namespace

void talk_message(eng::Instance& speaker) {
    eng::draw_set_font(dialog_font);
    double w = 10 * eng::sin((speaker[gv::seed].r() * 10 + eng::current_time()) / 700);
    std::string line = eng::string(speaker[talking_text]);
    double letters = eng::string_length(line);
    double bx = speaker.x - kBubbleLeft, by = speaker.y - kBubbleUp;
    // Width stops growing at 17 letters while height keeps on: 34 letters give scales 1 and 0.8.
    eng::draw_sprite_ext(s_talk, 0, bx, by, eng::min(letters / kLettersPerBubble, 1),
                         letters / kLettersPerBubble * 0.4, w / 5, speaker.image_blend, 1);
    eng::draw_text_ext_transformed(bx, by, line, kLineSeparation, kWrapWidth, 1, 1, w / 5);
}

eng::Instance* talk_emitter(eng::Instance& controller) {
    double id = controller[talking_emitter].r();
    return id >= eng::kFirstId ? eng::find(id) : nullptr;
}

void scr_talk(eng::Instance& controller) {
    eng::Instance* e = talk_emitter(controller);
    eng::Instance* hero = eng::find(double(o_player));
    if (!e || !hero) return;
    // The chatter fields past `talking` are the creation routine's: read only once it lets him speak.
    if (!((*e)[talking] > 0.5)) return;
    if (!(eng::point_distance(e->x, e->y, hero->x, hero->y) < (*e)[talking_distance].r())) return;

    // Zeroing the delay once it is handed to the alarm keeps later frames from arming it again,
    // which would hold the line back forever.
    if ((*e)[talking_delay] > 0) {
        e->set_alarm(kDelayAlarm, (*e)[talking_delay].r());
        (*e)[talking_delay] = 0;
    }
    if (!(e->alarm[kDelayAlarm] < 0)) return;

    eng::draw_set_font(dialog_font);
    double seed = (*e)[gv::seed].r();
    double w = 5 * eng::sin((seed * 10 + eng::current_time()) / 700);
    // The seed also scales the vertical bob, up to 5 * seed pixels; at seed 0 the bubble only
    // tilts.
    double bx = e->x - kBubbleLeft, by = e->y - kBubbleUp - w * seed;
    eng::draw_sprite_ext(s_talk, 0, bx, by, 1, 1, w / 5, controller.image_blend, 1);
    eng::draw_text_ext_transformed(bx, by, (*e)[talking_text], kLineSeparation, kWrapWidth, 1, 1, w / 5);
    // Armed only while idle, since a restart every frame would never let it run out.
    if (e->alarm[kShowAlarm] < 0) e->set_alarm(kShowAlarm, (*e)[talking_time].r());
}

}  // namespace game
