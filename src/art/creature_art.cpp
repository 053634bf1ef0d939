/*
 * Draws people, farm animals and the zombie as small side-view sprites and appends them, under
 * names, to a SpriteSet. A person is a Look (colours, hair, flags) combined with a Pose (joint
 * positions), which humanoid layers from the far limbs to the near arm; the characters and the
 * zombie share that path, so a change there shows in both. Animals are painted directly from
 * shapes, with a frame number that shifts the legs and, for the chicken, also body and head.
 * addCreatureSprites walks through looks, poses and animals, while paintAnimal and paintZombie
 * hand out single pictures.
 */
#include "art/creature_art.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "art/sprite_set.hpp"

namespace art {

namespace {

constexpr Argb kContour = hex(0x1A1420);

// ---- Humanoids: 16x32, side view facing right. ----

struct Point {
    float x, y;  // pixel coordinates; limbs pass through pixel centres
};

// Joints are absolute positions on the 16x32 canvas, not offsets from the body, and bob does not
// move them. The pose tables fill the members by position, so the order here must stay. Back is
// the far side of the body: the last two poses of kRun are the first two with back and front
// swapped.
struct Pose {
    Point backKnee, backFoot, frontKnee, frontFoot;
    Point backElbow, backHand, frontElbow, frontHand;
    int bob = 0;  // the upper body is raised (negative) or lowered in a stride
    bool eyesClosed = false;
};

enum class Hair { Short, Tall, Long, Ragged };

// Holds the plain colours; humanoid and head derive the darker far side, highlights and features
// from them with shade. characterLook and kZombieLook fill it by position, so a new member belongs
// at the end or in both.
struct Look {
    Argb skin, hair, eye, shirt, trousers, shoes;
    Hair hairStyle;
    bool zombie = false;
    bool freckles = false;
};

// Hip and shoulder for bob 0. With bob -1 humanoid lifts them to y 18 and y 10 while the feet keep
// their place, so the legs stretch instead of leaving the ground.
constexpr Point kHip{7.5f, 19.0f};
constexpr Point kShoulder{8.0f, 11.0f};

// The feet stand one pixel apart so that the far leg still shows: its shoe covers columns 6 to 9,
// the near one 7 to 10.
constexpr Pose kStand{{7, 25},       {7, 30},       {8, 25},    {8, 30},
                      {7.5f, 14.5f}, {7.5f, 17.5f}, {8, 14.5f}, {8, 17.5f}};

// Run cycle: contact, passing, contact with the other leg, passing.
constexpr std::array<Pose, 4> kRun{{
    {{6, 25}, {4, 30}, {10, 24}, {11, 30}, {9, 14}, {11, 16}, {6.5f, 14}, {5, 17}, 0},
    {{9, 24}, {6, 27}, {8, 25}, {8, 30}, {8, 14}, {9, 17}, {7.5f, 14.5f}, {7, 17.5f}, -1},
    {{10, 24}, {11, 30}, {6, 25}, {4, 30}, {6.5f, 14}, {5, 17}, {9, 14}, {11, 16}, 0},
    {{8, 25}, {8, 30}, {9, 24}, {6, 27}, {7.5f, 14.5f}, {7, 17.5f}, {8, 14}, {9, 17}, -1},
}};

// Sword swing: wind up behind the head, over the top, down in front.
constexpr std::array<Pose, 3> kSwing{{
    {{6, 25}, {5, 30}, {9, 25}, {10, 30}, {7, 14}, {6, 17}, {5, 9}, {2, 7}},
    {{6, 25}, {5, 30}, {9, 25}, {10, 30}, {7, 14}, {6, 17}, {11, 9}, {13, 6}},
    {{6, 25}, {5, 30}, {9, 25}, {10, 30}, {7, 14}, {6, 17}, {11, 13}, {13, 16}},
}};

// Flying: legs trail behind, the front arm reaches ahead.
constexpr Pose kFly{{6, 25}, {4, 28}, {7, 25}, {5, 29.5f}, {6, 14}, {4, 16}, {10, 11}, {13, 10}};

// The zombie shambles with both arms held out.
constexpr std::array<Pose, 3> kShamble{{
    {{7, 25}, {7, 30}, {8, 25}, {8, 30}, {11, 12.5f}, {13, 13}, {11, 12}, {14, 12}},
    {{6, 25}, {5, 30}, {9, 25}, {10, 30}, {11, 12.5f}, {13, 13.5f}, {11, 12.5f}, {14, 12.5f}},
    {{9, 25}, {10, 30}, {6, 25}, {5, 30}, {11, 12}, {13, 12.5f}, {11, 11.5f}, {14, 11.5f}},
}};

// Both segments share the joint b and the same radius, so the bend has no gap. Arms change colour
// at the elbow and therefore draw their two segments themselves.
void limb(Canvas& c, Point a, Point b, Point d, float radius, Argb col) {
    c.capsule(a.x, a.y, b.x, b.y, radius, col);
    c.capsule(b.x, b.y, d.x, d.y, radius, col);
}

void leg(Canvas& c, Point hip, Point knee, Point foot, Argb trousers, Argb shoes) {
    Point ankle{foot.x + 0.5f, foot.y};
    limb(c, {hip.x, hip.y}, {knee.x + 0.5f, knee.y}, ankle, 1.5f, trousers);
    int fx = static_cast<int>(foot.x), fy = static_cast<int>(foot.y);
    // The shoe reaches one column behind the foot and two ahead, which makes it point right.
    // Capping the top row at 30 keeps both rows inside the 32-pixel canvas; a foot at y 29.5 is
    // cut to 29 and fills rows 29 and 30.
    c.fillRect(fx - 1, std::min(fy, 30), 4, 2, shoes);
}

// Sleeve down to the elbow, bare skin from there on, then a 2x2 hand. Positions are cut to whole
// pixels for the hand, so a hand at 7.5, 17.5 fills columns 7 and 8 of rows 17 and 18.
void arm(Canvas& c, Point shoulder, Point elbow, Point hand, Argb sleeve, Argb skin) {
    c.capsule(shoulder.x, shoulder.y, elbow.x + 0.5f, elbow.y, 1.0f, sleeve);
    c.capsule(elbow.x + 0.5f, elbow.y, hand.x + 0.5f, hand.y, 1.0f, skin);
    c.fillRect(static_cast<int>(hand.x), static_cast<int>(hand.y), 2, 2, skin);
}

// Everything hangs off y0, so the head moves as one piece with bob. At bob 0 it fills rows 1 to 8
// and meets the torso, which starts at row 9; changing one height means changing the other.
void head(Canvas& c, const Look& look, int bob, bool eyesClosed) {
    int y0 = 1 + bob;
    c.fillRect(4, y0, 8, 8, look.skin);
    c.set(12, y0 + 4, look.skin);  // nose
    c.set(12, y0 + 5, shade(look.skin, -0.15f));
    c.set(6, y0 + 4, shade(look.skin, -0.2f));  // ear
    c.set(6, y0 + 5, shade(look.skin, -0.2f));
    // Closed eyes are tested first and so win over the zombie's eyes as well.
    if (eyesClosed) {
        c.hline(9, 10, y0 + 4, shade(look.skin, -0.55f));
    } else if (look.zombie) {
        c.fillRect(9, y0 + 3, 2, 2, hex(0x101010));
        c.set(10, y0 + 3, hex(0x8A1010));
    } else {
        c.set(9, y0 + 3, hex(0xFFFFFF));
        c.set(9, y0 + 4, hex(0xFFFFFF));
        c.set(10, y0 + 3, look.eye);
        c.set(10, y0 + 4, shade(look.eye, -0.4f));
    }
    Argb mouth = look.zombie ? hex(0x2A1A1A) : shade(look.skin, -0.35f);
    c.hline(10, 11, y0 + 6, mouth);
    if (look.zombie) c.set(10, y0 + 7, mouth);
    if (look.freckles) {
        c.set(11, y0 + 5, shade(look.skin, -0.18f));
        c.set(9, y0 + 5, shade(look.skin, -0.18f));
    }
    Argb h = look.hair, hl = shade(look.hair, 0.25f);
    // Hair goes over the finished face. Each style leaves column 6 free below row y0 + 2 for the
    // ear, and columns 9 and 10 free from row y0 + 3 down for the eye; a new style has to do the
    // same.
    switch (look.hairStyle) {
        case Hair::Short:
            c.fillRect(4, y0, 8, 2, h);
            c.hline(5, 9, y0, hl);
            c.fillRect(4, y0 + 2, 2, 3, h);
            c.set(11, y0 + 2, h);
            break;
        case Hair::Tall:
            c.fillRect(4, y0 - 1, 8, 3, h);
            // Clearing columns 4, 6, 8 and 10 of the top hair row leaves spikes at 5, 7, 9 and 11.
            for (int x = 4; x <= 11; x += 2) c.set(x, y0 - 1, kClear);
            c.hline(5, 9, y0, hl);
            c.fillRect(4, y0 + 2, 3, 1, h);
            c.fillRect(4, y0 + 3, 2, 3, h);
            c.set(10, y0 + 2, h);
            c.set(11, y0 + 2, h);
            break;
        case Hair::Long:
            c.fillRect(4, y0, 8, 2, h);
            c.hline(5, 10, y0, hl);
            c.fillRect(3, y0 + 2, 4, 1, h);
            // Runs down to row y0 + 9, two rows past the head, and so hangs over the back. That
            // needs the torso to be painted before the head.
            c.fillRect(3, y0 + 3, 3, 7, h);
            c.vline(4, y0 + 3, y0 + 8, hl);
            c.set(4, y0 + 10, h);
            c.set(11, y0 + 2, h);
            break;
        case Hair::Ragged:
            c.fillRect(4, y0, 8, 1, h);
            c.set(4, y0 + 1, h);
            c.set(5, y0 + 1, h);
            c.set(7, y0 + 1, h);
            c.set(4, y0 + 2, h);
            break;
    }
}

// Paint order is depth order: far arm, far leg, torso, near leg, head, near arm. Moving a step
// changes what covers what.
Canvas humanoid(const Look& look, const Pose& pose) {
    Canvas c(16, 32);
    Point hip{kHip.x, kHip.y + static_cast<float>(pose.bob)};
    Point shoulder{kShoulder.x, kShoulder.y + static_cast<float>(pose.bob)};
    // Far limbs first, darker, so the near ones read in front of them.
    arm(c, shoulder, pose.backElbow, pose.backHand, shade(look.shirt, -0.35f),
        shade(look.skin, -0.3f));
    leg(c, hip, pose.backKnee, pose.backFoot, shade(look.trousers, -0.3f),
        shade(look.shoes, -0.3f));
    c.fillRect(5, 9 + pose.bob, 6, 10, look.shirt);
    c.vline(5, 9 + pose.bob, 18 + pose.bob, shade(look.shirt, 0.2f));
    c.vline(10, 9 + pose.bob, 18 + pose.bob, shade(look.shirt, -0.2f));
    // Covers the last shirt row, 18 at bob 0, including the ends of the light and dark side
    // strips, so it must come after them.
    c.fillRect(5, 18 + pose.bob, 6, 2, look.trousers);
    c.hline(5, 10, 18 + pose.bob, shade(look.trousers, -0.35f));  // belt
    if (look.zombie) {                                            // torn hem
        c.set(6, 17 + pose.bob, look.skin);
        c.set(9, 16 + pose.bob, look.skin);
        c.set(9, 17 + pose.bob, look.skin);
    }
    leg(c, hip, pose.frontKnee, pose.frontFoot, look.trousers, look.shoes);
    head(c, look, pose.bob, pose.eyesClosed);
    // The near arm gets its own contour so it reads against the body it crosses.
    Canvas nearArm(16, 32);
    arm(nearArm, shoulder, pose.frontElbow, pose.frontHand, shade(look.shirt, -0.12f), look.skin);
    // Light and contour are worked out while the arm is alone on its canvas; drawn straight onto
    // the body, its edge would be lost in the shirt. The passes on c come after the merge, so they
    // follow the whole figure, arm included.
    rimLight(nearArm, 0.15f, 0.2f);
    outline(nearArm, withAlpha(kContour, 150));
    c.draw(nearArm, 0, 0);
    rimLight(c, 0.2f, 0.25f);
    outline(c, kContour);
    return c;
}

// This table and the next three belong together: the same index in each describes one character.
constexpr std::array<Argb, 3> kSkins{hex(0xF0C8A0), hex(0x9A6440), hex(0xF6DCC6)};
constexpr std::array<Argb, 3> kHairColours{hex(0x6B3E1E), hex(0x1E1A1A), hex(0xD0602A)};
constexpr std::array<Argb, 3> kEyes{hex(0x3060C0), hex(0x4A2A14), hex(0x3A8A3A)};
constexpr std::array<Hair, 3> kHairStyles{Hair::Short, Hair::Tall, Hair::Long};
// Colour choices 1 blue, 2 red, 3 green, 4 yellow: shirt and trousers.
constexpr std::array<Argb, 4> kShirts{hex(0x3A6FD8), hex(0xD83A3A), hex(0x3AA84A), hex(0xF0C830)};
constexpr std::array<Argb, 4> kTrousers{hex(0x2A3E7A), hex(0x5E2A3A), hex(0x2A5A32), hex(0x7A5A2A)};

// Takes character 1 to 3 and colour 1 to 4, without a check, and subtracts one for the tables.
// Character 3 with colour 2 reads index 2 for the person, giving long hair and freckles, and index
// 1 for the clothes, giving the red shirt.
Look characterLook(int character, int colour) {
    auto n = static_cast<std::size_t>(character - 1);
    auto k = static_cast<std::size_t>(colour - 1);
    return {kSkins[n],     kHairColours[n], kEyes[n], kShirts[k],    kTrousers[k],
            hex(0x4A3020), kHairStyles[n],  false,    character == 3};
}

constexpr Look kZombieLook{hex(0x6AAE5A), hex(0x2E5A2A), hex(0x101010),
                           hex(0x3A9AA8), hex(0x4A3A8A), hex(0x3A3A3A),
                           Hair::Ragged,  true,          false};

// Lying down: the standing picture turned a quarter, resting on the bottom of a 32x16 frame.
Canvas lyingDown(const Canvas& standing) {
    Canvas turned = rotatedLeft(standing);
    int lowest = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            if (alphaOf(turned.at(x, y)) != 0) lowest = std::max(lowest, y);
    // Taller than the figure, which lies along its bottom edge: drawn centred where the sleeper
    // is put above a bed, it lies on the mattress rather than over it.
    constexpr int kBelow = 8;
    Canvas out(turned.width(), turned.height() + kBelow);
    // Shifts the picture so that its lowest visible row lands on the last row of the frame. With a
    // turned height of 16 the frame is 24 high; if the lowest row is 13, the shift is 10 and that
    // row ends at 23.
    out.draw(turned, 0, out.height() - 1 - lowest);
    return out;
}

// ---- Animals. ----

// Two legs of one end of an animal, the far one darker, a gap between them.
void legPair(Canvas& c, int x, int top, int bottom, Argb near, Argb far, int stride) {
    // At stride 1 the far leg starts at x - 1 and the near one at x + 4, spread wide. At stride -1
    // they start at x + 1 and x + 2 and overlap by a column, where the near leg, painted second,
    // wins.
    c.fillRect(x - stride, top, 2, bottom - top + 1, far);
    // During a step the near leg is one row shorter, so it looks lifted.
    c.fillRect(x + 3 + stride, top, 2, bottom - top + 1 - (stride != 0 ? 1 : 0), near);
}

Canvas pig(int frame) {
    const Argb body = hex(0xF0A8A8), light = hex(0xFFC8C4), dark = hex(0xC87C80);
    const Argb snout = hex(0xE68890);
    Canvas c(16, 16);
    int stride = frame == 0 ? 0 : (frame == 1 ? 1 : -1);
    // The two ends get opposite strides, so one pair spreads while the other closes. Legs come
    // before the body, which then hides their tops.
    legPair(c, 2, 11, 15, dark, shade(dark, -0.25f), stride);
    legPair(c, 8, 11, 15, dark, shade(dark, -0.25f), -stride);
    c.fillEllipse(6.5f, 8.5f, 5.8f, 3.6f, body);
    c.fillEllipse(11.0f, 7.5f, 3.0f, 3.1f, body);
    c.fillEllipse(5.5f, 7.0f, 3.5f, 1.5f, light);  // back catching the light
    c.fillRect(13, 7, 2, 3, snout);
    c.set(14, 8, hex(0x8A4048));
    c.set(13, 7, light);
    c.triangle(9.0f, 5.5f, 12.0f, 5.5f, 10.0f, 3.0f, dark);
    c.set(12, 6, hex(0x1A1A1A));
    c.set(0, 6, dark);  // curly tail
    c.set(1, 7, dark);
    c.set(0, 5, dark);
    rimLight(c, 0.25f, 0.25f);
    outline(c, hex(0x5A2A30));
    return c;
}

Canvas sheep(int frame) {
    const Argb wool = hex(0xF0ECE4), woolShade = hex(0xCFC8BC), face = hex(0x4A4448);
    const Argb legs = hex(0x3A3436);
    Canvas c(16, 16);
    int stride = frame == 0 ? 0 : (frame == 1 ? 1 : -1);
    legPair(c, 2, 11, 15, legs, shade(legs, -0.3f), stride);
    legPair(c, 8, 11, 15, legs, shade(legs, -0.3f), -stride);
    struct Puff {
        float x, y, r;
    };
    static constexpr Puff kPuffs[] = {{3.5f, 8.0f, 2.6f},
                                      {6.5f, 6.5f, 2.8f},
                                      {9.5f, 7.0f, 2.6f},
                                      {4.5f, 10.0f, 2.5f},
                                      {8.5f, 10.0f, 2.6f}};
    // All shaded circles go down before the first light one, otherwise a later puff's shade would
    // cut into its neighbour's light. The light circles are smaller and moved up and left, which
    // leaves the shade showing at the lower right.
    for (const Puff& p : kPuffs) c.fillCircle(p.x, p.y, p.r, woolShade);
    for (const Puff& p : kPuffs) c.fillCircle(p.x - 0.6f, p.y - 0.6f, p.r - 0.8f, wool);
    c.fillEllipse(12.5f, 8.0f, 2.3f, 2.7f, face);
    c.set(11, 6, wool);  // tuft between the ears
    c.set(12, 5, wool);
    c.set(11, 8, shade(face, -0.3f));  // ear
    c.set(10, 8, shade(face, -0.3f));
    c.set(13, 7, hex(0xFFFFFF));
    c.set(14, 7, hex(0x101010));
    c.set(14, 9, shade(face, 0.25f));
    rimLight(c, 0.3f, 0.2f);
    outline(c, hex(0x2A2428));
    return c;
}

Canvas chicken(int frame) {
    const Argb feather = hex(0xF6F6F2), featherShade = hex(0xCFCFC8);
    const Argb red = hex(0xD83030), beak = hex(0xF0B030), leg = hex(0xE89A30);
    Canvas c(12, 12);
    // Only frame 2 dips. The head and its features drop a full pixel, the body half of one, and
    // the wing stays put; anything added to the head needs bob in its y too.
    int bob = frame == 2 ? 1 : 0;
    int step = frame == 0 ? 0 : (frame == 1 ? 1 : -1);
    c.vline(4 - step, 9, 11, shade(leg, -0.25f));
    c.vline(6 + step, 9, 11, leg);
    c.set(7 + step, 11, leg);
    c.set(5 - step, 11, shade(leg, -0.25f));
    c.fillEllipse(5.0f, 7.0f + static_cast<float>(bob) * 0.5f, 4.0f, 2.8f, feather);
    c.triangle(0.5f, 2.5f, 3.5f, 5.5f, 0.5f, 7.5f, feather);  // tail
    c.set(1, 3, featherShade);
    c.fillCircle(8.5f, 3.5f + static_cast<float>(bob), 2.1f, feather);
    c.fillEllipse(4.5f, 7.5f, 2.2f, 1.3f, featherShade);  // wing
    c.hline(3, 6, 8, shade(featherShade, -0.2f));
    c.set(8, 1 + bob, red);
    c.set(9, 1 + bob, red);
    c.set(9, 0 + bob, red);
    c.set(11, 3 + bob, beak);
    c.set(11, 4 + bob, shade(beak, -0.3f));
    c.set(10, 5 + bob, red);
    c.set(9, 3 + bob, hex(0x101010));
    rimLight(c, 0.15f, 0.25f);
    outline(c, hex(0x4A4440));
    return c;
}

// Has a single pose, and unlike the other animals gets a rim light but no contour.
Canvas chick() {
    const Argb down = hex(0xF8E060);
    Canvas c(8, 8);
    c.set(3, 7, hex(0xE89A30));
    c.set(4, 7, hex(0xC07A20));
    c.fillCircle(3.5f, 5.0f, 2.5f, down);
    c.fillCircle(5.0f, 2.9f, 1.8f, down);
    c.set(7, 3, hex(0xF08A20));
    c.set(5, 2, hex(0x101010));
    c.hline(2, 3, 5, shade(down, -0.25f));
    rimLight(c, 0.3f, 0.25f);
    return c;
}

}  // namespace

Canvas paintAnimal(Animal animal, int frame) {
    switch (animal) {
        case Animal::Pig:
            return pig(frame);
        case Animal::Sheep:
            return sheep(frame);
        case Animal::Chicken:
            return chicken(frame);
        case Animal::Chick:
            return chick();
    }
    // Reached only by a value outside the enum, as each animal returns from its case.
    return {};
}

Canvas paintZombie(int frame) {
    // Frames outside the table are pulled to its ends: -1 gives the standing pose, 5 the last
    // step.
    return humanoid(kZombieLook, kShamble[static_cast<std::size_t>(std::clamp(frame, 0, 2))]);
}

// Appends without clearing what is already in out. Each of the 12 character and colour pairs adds
// 10 pictures, with names such as character2c3:run0; the animals and the zombie add 13 more.
void addCreatureSprites(SpriteSet& out) {
    for (int n = 1; n <= 3; ++n)
        for (int k = 1; k <= 4; ++k) {
            Look look = characterLook(n, k);
            std::string prefix = "character" + std::to_string(n) + "c" + std::to_string(k) + ":";
            out.push_back({prefix + "idle", humanoid(look, kStand)});
            for (std::size_t f = 0; f < kRun.size(); ++f)
                out.push_back({prefix + "run" + std::to_string(f), humanoid(look, kRun[f])});
            Pose asleep = kStand;
            asleep.eyesClosed = true;
            out.push_back({prefix + "sleep", lyingDown(humanoid(look, asleep))});
            for (std::size_t f = 0; f < kSwing.size(); ++f)
                out.push_back({prefix + "swing" + std::to_string(f), humanoid(look, kSwing[f])});
            out.push_back({prefix + "fly", humanoid(look, kFly)});
        }
    struct Named {
        const char* name;
        Animal animal;
    };
    // The chick is left out of this loop because it has no walk. Walk names count from 0 but
    // frames from 1, so walk0 is frame 1.
    for (Named a : {Named{"pig", Animal::Pig}, Named{"sheep", Animal::Sheep},
                    Named{"chicken", Animal::Chicken}}) {
        std::string name = a.name;
        out.push_back({name + ":idle", paintAnimal(a.animal, 0)});
        out.push_back({name + ":walk0", paintAnimal(a.animal, 1)});
        out.push_back({name + ":walk1", paintAnimal(a.animal, 2)});
    }
    out.push_back({"chick:idle", paintAnimal(Animal::Chick, 0)});
    out.push_back({"zombie:idle", paintZombie(0)});
    out.push_back({"zombie:walk0", paintZombie(1)});
    out.push_back({"zombie:walk1", paintZombie(2)});
}

}  // namespace art
