"""The people's clips: one for every state their animation controllers play, named after the
state and as long as it, so that a clip's time is the state's (the controller keeps the
lengths and the events; the clips only pose the figure).

Turns are Euler degrees on the game's skeleton (see skeleton.py): x pitches a limb (a
negative turn swings an arm or a leg forward, a positive one bends a knee back), z lifts an
arm out to its side (positive for the right arm), y twists. `root` moves the hips.
"""
from .skeleton import Clip, mirrored, pose

# A few poses the clips share.
REST = pose(arm_l=(0, 0, -4), arm_r=(0, 0, 4), fore_l=(-8, 0, 0), fore_r=(-8, 0, 0))
GUARD = pose(REST, arm_r=(-30, 0, 12), fore_r=(-75, 0, 0), hand_r=(-10, 0, 0),
             arm_l=(-20, 0, -10), fore_l=(-60, 0, 0))
CROUCH = pose(root=(0, -0.28, 0), leg_l=(-55, 0, 0), leg_r=(-55, 0, 0), shin_l=(95, 0, 0),
              shin_r=(95, 0, 0), foot_l=(-40, 0, 0), foot_r=(-40, 0, 0), spine=(20, 0, 0))
LYING = pose(root=(0, -0.82, -0.1), hips=(-88, 0, 0), arm_l=(0, 0, -50), arm_r=(0, 0, 50),
             head=(-10, 20, 0), leg_l=(4, 0, -6), leg_r=(4, 0, 6))
SITTING = pose(REST, root=(0, -0.45, -0.15), leg_l=(-88, 0, -6), leg_r=(-88, 0, 6),
               shin_l=(85, 0, 0), shin_r=(85, 0, 0), spine=(8, 0, 0), fore_l=(-40, 0, 0),
               fore_r=(-40, 0, 0))
HANDS_UP = pose(arm_l=(-160, 0, -20), arm_r=(-160, 0, 20), fore_l=(-20, 0, 0),
                fore_r=(-20, 0, 0))


def _stride(leg, knee, arm, elbow, bob, lean, base=None):
    """The contact pose of a step: the left leg forward, the right arm with it."""
    return pose(base or REST, root=(0, -bob, 0), spine=(lean, 0, 0),
                leg_l=(-leg, 0, 0), shin_l=(knee * 0.2, 0, 0), foot_l=(-10, 0, 0),
                leg_r=(leg * 0.8, 0, 0), shin_r=(knee, 0, 0), foot_r=(20, 0, 0),
                arm_r=(-arm, 0, 6), fore_r=(-elbow, 0, 0), arm_l=(arm * 0.8, 0, -6),
                fore_l=(-elbow * 0.6, 0, 0), chest=(0, 6, 0))


def _passing(knee, bob, lean, base=None):
    """Between two contacts: the back leg swings through, its knee high."""
    return pose(base or REST, root=(0, bob * 0.4, 0), spine=(lean, 0, 0),
                leg_l=(5, 0, 0), leg_r=(-knee * 0.6, 0, 0), shin_r=(knee, 0, 0),
                arm_l=(0, 0, -6), arm_r=(0, 0, 6), fore_l=(-30, 0, 0), fore_r=(-30, 0, 0))


def gait(name, duration, leg, knee, arm, elbow, bob, lean, base=None):
    """A looping walk or run: the left foot down at a quarter of the cycle, the right at
    three quarters (where the controllers' step events fall)."""
    contact = _stride(leg, knee, arm, elbow, bob, lean, base)
    passing = _passing(knee * 1.3, bob, lean, base)
    return Clip(name, duration, [(0.0, mirrored(passing)), (0.25, contact), (0.5, passing),
                                 (0.75, mirrored(contact))], loop=True)


def breathe(name, duration, base=REST, depth=2.5):
    return Clip(name, duration, [(0.0, pose(base)),
                                 (0.5, pose(base, chest=(-depth, 0, 0), head=(depth, 0, 0),
                                            root=(0, -0.01, 0)))], loop=True)


def hold(name, duration, p):
    return Clip(name, duration, [(0.0, p), (1.0, p)], loop=True)


def once(name, duration, *keys):
    """A clip that starts and ends in the standing rest, through these (fraction, pose)."""
    return Clip(name, duration, [(0.0, REST)] + list(keys) + [(1.0, REST)])


def between(name, duration, start, end, *keys):
    return Clip(name, duration, [(0.0, start)] + list(keys) + [(1.0, end)])


def swing(name, duration, out, hit, back, dual=False):
    """A blow of the right hand: wound up by `out`, striking at `hit`, back by `back`."""
    wind = pose(REST, arm_r=(-150, 0, 30), fore_r=(-60, 0, 0), chest=(0, -25, 0),
                arm_l=(-30, 0, -20), fore_l=(-50, 0, 0))
    strike = pose(REST, arm_r=(-70, 0, -25), fore_r=(-5, 0, 0), hand_r=(-30, 0, 0),
                  chest=(8, 30, 0), spine=(10, 0, 0), leg_l=(-20, 0, 0), leg_r=(12, 0, 0),
                  shin_r=(15, 0, 0))
    if dual:
        wind = pose(wind, arm_l=(-150, 0, -30), fore_l=(-60, 0, 0), chest=(-8, 0, 0))
        strike = pose(strike, arm_l=(-70, 0, 25), fore_l=(-5, 0, 0), hand_l=(-30, 0, 0),
                      chest=(12, 0, 0))
    after = pose(strike, arm_r=(-35, 0, -10), fore_r=(-30, 0, 0), chest=(4, 15, 0))
    return once(name, duration, (out, wind), (hit, strike), (back, after))


def thrust(name, duration, hit, recover, loop=False):
    """A spear's thrust: drawn back, then the arm driven straight ahead at `hit`."""
    drawn = pose(GUARD, arm_r=(-10, 0, 25), fore_r=(-80, 0, 0), chest=(0, -30, 0),
                 leg_r=(15, 0, 0), leg_l=(-15, 0, 0))
    out = pose(GUARD, arm_r=(-86, 0, 2), fore_r=(-4, 0, 0), hand_r=(-4, 0, 0),
               chest=(10, 22, 0), spine=(12, 0, 0), leg_l=(-32, 0, 0), shin_l=(20, 0, 0),
               leg_r=(18, 0, 0), root=(0, -0.06, 0))
    keys = [(0.0, GUARD), (hit * 0.6, drawn), (hit, out), (recover, pose(out, chest=(4, 10, 0))),
            (1.0, GUARD)]
    return Clip(name, duration, keys, loop=loop)


def kick(name, duration, hit):
    up = pose(GUARD, leg_r=(-95, 0, 0), shin_r=(5, 0, 0), foot_r=(-20, 0, 0), spine=(-15, 0, 0),
              shin_l=(12, 0, 0))
    chamber = pose(GUARD, leg_r=(-70, 0, 0), shin_r=(100, 0, 0))
    return once(name, duration, (hit * 0.6, chamber), (hit, up), (hit + 0.25, chamber))


def stagger(name, duration, strength=1.0):
    s = strength
    back = pose(REST, spine=(-14 * s, 0, 0), chest=(-12 * s, -10 * s, 0), head=(-20 * s, 0, 0),
                arm_l=(-20, 0, -30 * s), arm_r=(-30, 0, 40 * s), fore_l=(-40, 0, 0),
                fore_r=(-50, 0, 0), leg_l=(12, 0, 0), root=(0, 0, -0.08 * s))
    return once(name, duration, (0.25, back))


def fall_back(name, duration):
    knees = pose(REST, root=(0, -0.4, -0.1), leg_l=(-40, 0, 0), leg_r=(-30, 0, 0),
                 shin_l=(80, 0, 0), shin_r=(70, 0, 0), spine=(-20, 0, 0), head=(-20, 0, 0),
                 arm_l=(-40, 0, -40), arm_r=(-40, 0, 40))
    return between(name, duration, REST, LYING, (0.4, knees))


def rise(name, duration, start):
    kneel = pose(CROUCH, spine=(30, 0, 0), arm_r=(-30, 0, 10), arm_l=(-30, 0, -10))
    return between(name, duration, start, REST, (0.55, kneel))


def roll(name, duration):
    tuck = pose(CROUCH, spine=(40, 0, 0), chest=(30, 0, 0), head=(30, 0, 0), arm_l=(-60, 0, 0),
                arm_r=(-60, 0, 0), fore_l=(-90, 0, 0), fore_r=(-90, 0, 0))
    return between(name, duration, REST, REST, (0.15, tuck),
                   (0.35, pose(tuck, hips=(120, 0, 0), root=(0, -0.5, 0))),
                   (0.6, pose(tuck, hips=(250, 0, 0), root=(0, -0.45, 0))),
                   (0.82, pose(tuck, hips=(360, 0, 0), root=(0, -0.2, 0))))


def dodge(name, duration, side):
    lean = pose(REST, hips=(0, 0, -18 * side), spine=(0, 0, 8 * side), leg_l=(0, 0, -25 * side),
                leg_r=(0, 0, -25 * side), shin_l=(30, 0, 0), shin_r=(30, 0, 0),
                arm_l=(0, 0, -35), arm_r=(0, 0, 35), root=(0, -0.12, 0))
    return once(name, duration, (0.4, lean))


def turn(name, duration, side):
    step = pose(REST, hips=(0, -25 * side, 0), chest=(0, -20 * side, 0), head=(0, -25 * side, 0),
                leg_l=(-20, 0, 0), shin_l=(25, 0, 0))
    return once(name, duration, (0.45, step))


def climb(name, duration, loop=False):
    """Hands on the rungs, one above the other, the feet following (the controller lifts the
    character itself)."""
    reach = pose(REST, arm_l=(-165, 0, -12), fore_l=(-20, 0, 0), arm_r=(-125, 0, 12),
                 fore_r=(-70, 0, 0), leg_l=(-15, 0, 0), shin_l=(20, 0, 0), leg_r=(-60, 0, 0),
                 shin_r=(90, 0, 0), spine=(6, 0, 0), head=(-15, 0, 0))
    keys = [(0.0, reach), (0.5, mirrored(reach))]
    if not loop:
        keys.append((1.0, reach))
    return Clip(name, duration, keys, loop=loop)


def gesture(name, duration, base=REST, arm="r"):
    """Talking with one hand: it rises, opens and falls in a loop."""
    open_ = pose(base, **{"arm_" + arm: (-45, 0, 20 if arm == "r" else -20),
                          "fore_" + arm: (-70, 0, 0), "hand_" + arm: (0, 0, 20)})
    point = pose(base, **{"arm_" + arm: (-60, 0, 8 if arm == "r" else -8),
                          "fore_" + arm: (-30, 0, 0)}, head=(4, 10, 0))
    return Clip(name, duration, [(0.0, base), (0.3, open_), (0.6, point), (0.8, open_)],
                loop=True)


def _player_actions():
    return [
        once("Fidget", 1.25, (0.3, pose(REST, head=(5, 45, 0), chest=(0, 10, 0))),
             (0.7, pose(REST, head=(5, -40, 0), chest=(0, -10, 0)))),
        swing("Attack", 0.7, 0.29, 0.43, 0.64),
        swing("AttackDual", 0.75, 0.27, 0.4, 0.6, dual=True),
        kick("Kick", 0.8, 0.44),
        hold("Special", 0.5, pose(HANDS_UP, chest=(-10, 0, 0), head=(-15, 0, 0))),
        between("SpecialEnd", 0.6, pose(HANDS_UP, chest=(-10, 0, 0)), REST,
                (0.35, pose(REST, arm_l=(-60, 0, -40), arm_r=(-60, 0, 40), spine=(25, 0, 0)))),
        gesture("Cast", 0.8, pose(REST, arm_l=(-80, 0, -10), fore_l=(-20, 0, 0))),
        gesture("AttackCast", 0.8, pose(GUARD, arm_l=(-90, 0, -5), fore_l=(-5, 0, 0))),
        between("CastEnd", 0.3, pose(REST, arm_l=(-80, 0, -10)), REST),
        hold("Block", 1.0, pose(GUARD, arm_l=(-75, 0, 10), fore_l=(-95, 0, 0),
                                arm_r=(-60, 0, -5), fore_r=(-100, 0, 0), spine=(8, 0, 0),
                                root=(0, -0.05, 0), leg_l=(-15, 0, 0), shin_l=(20, 0, 0))),
        stagger("BlockBreak", 1.0, 1.6),
        stagger("GetHit", 0.5),
        roll("Roll", 0.6),
        dodge("DodgeLeft", 0.55, -1),
        dodge("DodgeRight", 0.55, 1),
        turn("TurnLeft", 0.55, -1),
        turn("TurnRight", 0.55, 1),
    ]


def _player_jumps():
    air = pose(REST, arm_l=(-40, 0, -45), arm_r=(-40, 0, 45), fore_l=(-40, 0, 0),
               fore_r=(-40, 0, 0), leg_l=(-40, 0, 0), shin_l=(60, 0, 0), leg_r=(-10, 0, 0),
               shin_r=(50, 0, 0))
    return [
        between("Jump", 0.5, REST, air, (0.2, pose(CROUCH, arm_l=(30, 0, -10),
                                                    arm_r=(30, 0, 10))),
                (0.45, pose(REST, arm_l=(-150, 0, -20), arm_r=(-150, 0, 20), leg_r=(15, 0, 0)))),
        Clip("Fall", 1.0, [(0.0, air), (0.5, pose(air, arm_l=(-60, 0, -60), arm_r=(-60, 0, 60)))],
             loop=True),
        between("Land", 0.3, pose(CROUCH, arm_l=(-30, 0, -30), arm_r=(-30, 0, 30)), REST),
        Clip("Swim", 1.0, [
            (0.0, pose(hips=(80, 0, 0), root=(0, -0.6, 0), head=(-60, 0, 0),
                       arm_l=(-170, 0, -10), arm_r=(-20, 0, 10), leg_l=(-15, 0, 0),
                       leg_r=(15, 0, 0))),
            (0.5, pose(hips=(80, 0, 0), root=(0, -0.6, 0), head=(-60, 0, 0),
                       arm_l=(-20, 0, -10), arm_r=(-170, 0, 10), leg_l=(15, 0, 0),
                       leg_r=(-15, 0, 0)))], loop=True),
    ]


def _player_climbs():
    top = climb("ClimbOffTop", 1.2)
    return [
        between("ClimbOn", 1.0, REST, climb("ClimbIdle", 1.0).keys[0][1],
                (0.5, pose(REST, arm_l=(-150, 0, -10), arm_r=(-100, 0, 10), leg_r=(-50, 0, 0),
                           shin_r=(80, 0, 0)))),
        climb("ClimbIdle", 1.0, loop=True),
        climb("ClimbUp", 0.8),
        climb("ClimbDown", 0.8),
        between(top.name, top.duration, top.keys[0][1], REST,
                (0.5, pose(CROUCH, arm_l=(-60, 0, -10), arm_r=(-60, 0, 10), spine=(35, 0, 0)))),
        between("ClimbOffBottom", 1.0, climb("ClimbIdle", 1.0).keys[0][1], REST),
    ]


def _player_life():
    return [
        fall_back("Death", 1.5),
        hold("Dead", 1.0, LYING),
        rise("Revive", 1.45, LYING),
        breathe("Sit", 1.0, SITTING, depth=1.5),
        hold("Sleep", 1.0, pose(LYING, head=(-5, 30, 0), arm_r=(0, 0, 20))),
        rise("StandUp", 1.0, SITTING),
        rise("WakeUp", 2.0, LYING),
        once("Pickup", 1.4, (0.45, pose(CROUCH, spine=(45, 0, 0), arm_r=(-70, 0, 5),
                                        fore_r=(-10, 0, 0))),
             (0.6, pose(CROUCH, spine=(45, 0, 0), arm_r=(-70, 0, 5), fore_r=(-40, 0, 0)))),
        once("Activate", 1.2, (0.4, pose(REST, arm_r=(-80, 0, 0), fore_r=(-10, 0, 0),
                                         spine=(10, 0, 0), leg_l=(-20, 0, 0)))),
        once("Drink", 1.0, (0.35, pose(REST, arm_r=(-40, 0, -20), fore_r=(-140, 0, 0),
                                       head=(-25, 0, 0))),
             (0.7, pose(REST, arm_r=(-40, 0, -20), fore_r=(-140, 0, 0), head=(-25, 0, 0)))),
        once("Bow", 3.0, (0.3, pose(REST, spine=(35, 0, 0), chest=(15, 0, 0), head=(15, 0, 0),
                                    arm_r=(-10, 0, -30), fore_r=(-90, 0, 0))),
             (0.7, pose(REST, spine=(35, 0, 0), chest=(15, 0, 0), head=(15, 0, 0),
                        arm_r=(-10, 0, -30), fore_r=(-90, 0, 0)))),
        once("No", 1.0, (0.2, pose(REST, head=(0, 35, 0))), (0.45, pose(REST, head=(0, -35, 0))),
             (0.7, pose(REST, head=(0, 30, 0)))),
        once("Yes", 1.0, (0.25, pose(REST, head=(25, 0, 0))), (0.5, pose(REST, head=(-5, 0, 0))),
             (0.75, pose(REST, head=(25, 0, 0)))),
        once("Boost", 1.0, (0.4, pose(HANDS_UP, chest=(-12, 0, 0), root=(0, 0.05, 0)))),
    ]


def _player_weapons():
    reach_hip = pose(REST, arm_r=(20, 0, -15), fore_r=(-40, 0, 0), chest=(0, 20, 0),
                     head=(15, 15, 0))
    reach_back = pose(REST, arm_r=(-170, 0, 10), fore_r=(-110, 0, 0), head=(-5, 10, 0))
    return [
        once("Unsheath", 0.8, (0.3, reach_back), (0.55, GUARD)),
        once("Sheath", 0.8, (0.3, reach_back), (0.55, reach_hip)),
        once("InstantSwitch", 0.2, (0.5, pose(REST, arm_r=(-20, 0, 10), fore_r=(-60, 0, 0)))),
        once("Reload", 1.0, (0.4, pose(GUARD, arm_l=(-50, 0, 20), fore_l=(-90, 0, 0),
                                       head=(20, 0, 0)))),
        hold("Aim", 1.0, pose(REST, arm_r=(-88, 0, 0), fore_r=(-2, 0, 0), arm_l=(-80, 0, 20),
                              fore_l=(-40, 0, 0), chest=(0, 10, 0), head=(0, -10, 0))),
        gesture("Talk", 2.0),
    ]


def player():
    clips = [breathe("Idle", 1.0),
             gait("Move", 0.8, 24, 40, 28, 25, 0.03, 4),
             gait("Sprint", 0.6, 42, 90, 55, 85, 0.06, 14)]
    for group in (_player_actions, _player_jumps, _player_climbs, _player_life,
                  _player_weapons):
        clips.extend(group())
    return clips


def warrior():
    """The enemy's and the shooter's states: the spear held ready, thrust at 0.35 s."""
    return [breathe("Idle", 1.0, GUARD),
            gait("Run", 0.8, 36, 75, 14, 75, 0.05, 12, base=GUARD),
            thrust("Attack", 1.0, 0.35, 0.6, loop=True),
            stagger("Hit", 0.4),
            between("Dead", 2.0, GUARD, LYING, (0.3, pose(CROUCH, spine=(-20, 0, 0),
                                                           head=(-25, 0, 0)))),
            swing("Shoot", 0.5, 0.35, 0.6, 0.8)]


def villager():
    return [breathe("Idle", 1.0), gait("Run", 0.8, 38, 80, 45, 70, 0.05, 10)]


def elder():
    # The forearm raised, the wrist turned back so that the staff stands upright.
    staff = pose(REST, arm_l=(-12, 0, -10), fore_l=(-68, 0, 0), hand_l=(76, 0, 0), spine=(8, 0, 0),
                 head=(-6, 0, 0))
    return [breathe("Idle", 1.0, staff, depth=2.0), gesture("Talk", 2.0, staff)]
