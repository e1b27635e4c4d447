#!/usr/bin/env python3
"""Writes the people's animation clips (assets/anim/clips/people.json) from the poses below.

Run from the source tree: python3 tools/animgen/animgen.py. The same file comes out on every run.

Poses are Euler angles in degrees (applied about Z, then X, then Y) of the rig's nodes, which all
rest at zero but for a slight bend of the elbows and knees. The character faces +Z with its right
towards +X. A hanging limb swings forward with a negative X angle; the head and spine nod
forward with a positive one; a right arm lifts sideways with +Z, a left arm with -Z.
"""
import json
import os
import sys

ELBOW = -12.0  # resting bend of the forearms (hands a little forward)
KNEE = 5.0     # resting bend of the knees


def clip(name, keys, length=None, loop=False, events=None):
    """keys: list of (time, {node: (x, y, z)}); a node keyed once is held. Missing nodes in a key
    keep their neighbours' interpolation (each node's keys are taken on their own)."""
    tracks = {}
    for t, pose in merge_same_times(sorted(keys, key=lambda k: k[0])):
        for node, e in pose.items():
            tracks.setdefault(node, []).append([round(t, 4)] + [round(float(v), 3) for v in e])
    out = {"name": name}
    if length is not None:
        out["length"] = length
    if loop:
        out["loop"] = True
    out["tracks"] = [{"node": n, "rotation": k} for n, k in tracks.items()]
    if events:
        out["events"] = [{"time": t, "function": f, "int": i} for t, f, i in events]
    return out


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def stand(arms=None):
    """A neutral standing pose: arms down, elbows and knees at rest."""
    p = {
        "Hips": (0, 0, 0), "Spine": (0, 0, 0), "Chest": (0, 0, 0), "Neck": (0, 0, 0), "Head": (0, 0, 0),
        "LeftUpperArm": (0, 0, -4), "RightUpperArm": (0, 0, 4),
        "LeftLowerArm": (ELBOW, 0, 0), "RightLowerArm": (ELBOW, 0, 0),
        "LeftUpperLeg": (0, 0, 0), "RightUpperLeg": (0, 0, 0),
        "LeftLowerLeg": (KNEE, 0, 0), "RightLowerLeg": (KNEE, 0, 0),
        "LeftFoot": (0, 0, 0), "RightFoot": (0, 0, 0),
    }
    if arms:
        p.update(arms)
    return p


def walk_keys(period=2.0, arms=True, head=None, spine=None, held=None):
    """Two strides over `period` seconds. arms: swing the arms; held: arm poses kept still;
    head: list of (time, (x, y, z)) for the head; spine: a fixed spine pose."""
    keys = []
    steps = 8
    for i in range(steps + 1):
        t = period * i / steps
        phase = (i % 4) / 4.0  # 0, 0.25, 0.5, 0.75 of a stride
        swing = {0: 1, 1: 0, 2: -1, 3: 0}[i % 4]
        lift = {0: 0, 1: 1, 2: 0, 3: 0}[i % 4], {0: 0, 1: 0, 2: 0, 3: 1}[i % 4]
        p = {
            "LeftUpperLeg": (-24 * swing, 0, 0), "RightUpperLeg": (24 * swing, 0, 0),
            "LeftLowerLeg": (KNEE + 38 * lift[1], 0, 0), "RightLowerLeg": (KNEE + 38 * lift[0], 0, 0),
            "LeftFoot": (-8 * swing, 0, 0), "RightFoot": (8 * swing, 0, 0),
            "Hips": (0, 5 * swing, 0), "Chest": (0, -7 * swing, 0),
        }
        if arms:
            p.update({"LeftUpperArm": (18 * swing, 0, -5), "RightUpperArm": (-18 * swing, 0, 5),
                      "LeftLowerArm": (ELBOW - 10, 0, 0), "RightLowerArm": (ELBOW - 10, 0, 0)})
        if held:
            p.update(held)
        if spine:
            p["Spine"] = spine
        keys.append((t, p))
        del phase
    if head:
        for t, e in head:
            keys.append((t, {"Head": e}))
    else:
        keys.append((0, {"Head": (0, 0, 0)}))
    keys.sort(key=lambda k: k[0])
    return merge_same_times(keys)


def merge_same_times(keys):
    out = []
    for t, p in keys:
        if out and abs(out[-1][0] - t) < 1e-6:
            out[-1] = (out[-1][0], merge(out[-1][1], p))
        else:
            out.append((t, dict(p)))
    return out


LOOK_AROUND = [(0, (0, 0, 0)), (0.5, (0, 38, 0)), (1.0, (-5, 0, 0)), (1.5, (0, -38, 0)), (2.0, (0, 0, 0))]
BAG_ARM = {"LeftUpperArm": (4, 0, -10), "LeftLowerArm": (-24, 0, 0)}
CV_ARMS = {"LeftUpperArm": (-28, 0, 12), "RightUpperArm": (-28, 0, -12),
           "LeftLowerArm": (-78, 0, 0), "RightLowerArm": (-78, 0, 0)}


def breathe(name, period, pose, extra=None, loop=True, events=None):
    """A held pose with the chest breathing; extra: more keys (time, pose) merged in."""
    keys = [(0, merge(stand(), pose, {"Chest": (0, 0, 0)})),
            (period / 2, {"Chest": (2.5, 0, 0)}),
            (period, {"Chest": (0, 0, 0)})]
    if extra:
        keys += extra
    keys.sort(key=lambda k: k[0])
    return clip(name, merge_same_times(keys), length=period, loop=loop, events=events)


def reach(name, length, arm, spine=None, head=None, legs=None, hold=(0.8, 1.6), events=None):
    """Out from standing to a pose and back: the pose is held between hold[0] and hold[1]."""
    start = stand()
    pose = merge(arm, spine or {}, head or {}, legs or {})
    keys = [(0, start), (hold[0], pose), (hold[1], pose), (length, start)]
    return clip(name, keys, length=length, events=events)


def people_clips():
    clips = []
    # ---- shared
    clips.append(breathe("Idle", 3.0, {}, extra=[(1.5, {"Hips": (0, 0, 2)}), (3.0, {"Hips": (0, 0, 0)}),
                                                 (0, {"Hips": (0, 0, 0)})]))
    clips.append(clip("Walk", walk_keys(), length=2.0, loop=True))
    clips.append(clip("WalkLookAround", walk_keys(head=LOOK_AROUND), length=2.0, loop=True))
    clips.append(clip("WalkHoldingBag", walk_keys(held=BAG_ARM), length=2.0, loop=True))
    clips.append(clip("WalkHoldingBagLookAround", walk_keys(held=BAG_ARM, head=LOOK_AROUND), length=2.0, loop=True))

    # ---- customers: picks by shelf height (2.333 s, as the pick routine waits)
    pick = 2.333
    clips.append(reach("PickHigh", pick, {"RightUpperArm": (-155, 0, 6), "RightLowerArm": (-8, 0, 0)},
                       head={"Head": (-22, 0, 0), "Neck": (-8, 0, 0)}))
    clips.append(reach("PickMid", pick, {"RightUpperArm": (-82, 0, 4), "RightLowerArm": (-18, 0, 0)},
                       head={"Head": (6, 0, 0)}))
    clips.append(reach("PickLow", pick, {"RightUpperArm": (-55, 0, 4), "RightLowerArm": (-10, 0, 0)},
                       spine={"Spine": (24, 0, 0), "Chest": (10, 0, 0)}, head={"Head": (10, 0, 0)},
                       legs={"LeftLowerLeg": (18, 0, 0), "RightLowerLeg": (18, 0, 0)}))
    clips.append(reach("PickLowest", pick, {"RightUpperArm": (-45, 0, 4), "RightLowerArm": (-8, 0, 0)},
                       spine={"Spine": (42, 0, 0), "Chest": (18, 0, 0)}, head={"Head": (-12, 0, 0)},
                       legs={"LeftUpperLeg": (-28, 0, 0), "RightUpperLeg": (-28, 0, 0),
                             "LeftLowerLeg": (40, 0, 0), "RightLowerLeg": (40, 0, 0)}))

    # ---- customers: the five waiting poses at the checkout
    clips.append(breathe("Wait1", 4.0, {"LeftUpperArm": (-22, 0, 14), "RightUpperArm": (-22, 0, -14),
                                        "LeftLowerArm": (-62, 0, 0), "RightLowerArm": (-62, 0, 0)}))
    clips.append(breathe("Wait2", 4.0, {"LeftUpperArm": (0, 0, -32), "RightUpperArm": (0, 0, 32),
                                        "LeftLowerArm": (-70, 0, 0), "RightLowerArm": (-70, 0, 0)},
                         extra=[(0, {"Hips": (0, 0, 0)}), (2.0, {"Hips": (0, 0, -3)}), (4.0, {"Hips": (0, 0, 0)})]))
    clips.append(breathe("Wait3", 4.0, {}, extra=[
        (0, {"Head": (0, 0, 0), "Spine": (0, 0, 0)}), (1.2, {"Head": (0, 62, 0), "Spine": (0, 28, 0)}),
        (2.4, {"Head": (0, 62, 0), "Spine": (0, 28, 0)}), (3.4, {"Head": (0, 0, 0), "Spine": (0, 0, 0)}),
        (4.0, {"Head": (0, 0, 0), "Spine": (0, 0, 0)})]))
    clips.append(breathe("Wait4", 4.0, {"RightUpperArm": (-38, 0, -8), "RightLowerArm": (-96, 0, 0),
                                        "Head": (22, 0, 0)},
                         events=[(0.05, "SetMobilePhoneState", 1)]))
    clips.append(breathe("Wait5", 2.0, {"LeftUpperArm": (22, 0, -6), "RightUpperArm": (22, 0, 6)}, extra=[
        (0, {"RightFoot": (0, 0, 0)}), (0.25, {"RightFoot": (-22, 0, 0)}), (0.5, {"RightFoot": (0, 0, 0)}),
        (0.75, {"RightFoot": (-22, 0, 0)}), (1.0, {"RightFoot": (0, 0, 0)}), (2.0, {"RightFoot": (0, 0, 0)})]))

    # ---- customers: paying and collecting
    hand_out = {"RightUpperArm": (-68, 0, 2), "RightLowerArm": (-22, 0, 0)}
    clips.append(clip("Pay", [(0, stand()), (0.6, merge(stand(), hand_out)), (1.0, merge(stand(), hand_out))],
                      length=1.0))
    clips.append(clip("CollectChange", [(0, stand()), (0.45, merge(stand(), hand_out, {"Head": (10, 0, 0)})),
                                        (0.75, merge(stand(), hand_out, {"Head": (10, 0, 0)})),
                                        (1.1, merge(stand(), BAG_ARM)), (1.4, merge(stand(), BAG_ARM))],
                      length=1.4, events=[(1.0, "ClearCheckoutData", 0)]))

    # ---- reactions
    clips.append(clip("ReactNo", [(0, stand()),
                                  (0.2, {"Head": (0, 24, 0)}), (0.4, {"Head": (0, -24, 0)}),
                                  (0.6, {"Head": (0, 24, 0)}), (0.8, {"Head": (0, -24, 0)}), (1.0, {"Head": (0, 0, 0)}),
                                  (0.3, {"LeftUpperArm": (-20, 0, -24), "RightUpperArm": (-20, 0, 24),
                                         "LeftLowerArm": (-50, 0, 0), "RightLowerArm": (-50, 0, 0)}),
                                  (0.9, {"LeftUpperArm": (-20, 0, -24), "RightUpperArm": (-20, 0, 24),
                                         "LeftLowerArm": (-50, 0, 0), "RightLowerArm": (-50, 0, 0)}),
                                  (1.2, stand())], length=1.2))
    clips.append(clip("ReactYes", [(0, stand()), (0.25, {"Head": (16, 0, 0)}), (0.45, {"Head": (0, 0, 0)}),
                                   (0.65, {"Head": (16, 0, 0)}), (0.9, {"Head": (0, 0, 0)}), (1.0, stand())], length=1.0))
    arms_up = {"LeftUpperArm": (-150, 0, -18), "RightUpperArm": (-150, 0, 18),
               "LeftLowerArm": (-20, 0, 0), "RightLowerArm": (-20, 0, 0), "Head": (-14, 0, 0)}
    clips.append(clip("ReactHappy", [(0, stand()), (0.45, merge(stand(), arms_up)), (0.7, merge(stand(), arms_up, {"Chest": (-6, 0, 0)})),
                                     (1.0, merge(stand(), arms_up)), (1.5, stand())], length=1.5))

    # ---- cashiers
    clips.append(breathe("CashierIdleHireMeA", 3.0, CV_ARMS))
    clips.append(breathe("CashierIdleHireMeB", 3.0, CV_ARMS, extra=[
        (0, {"Head": (0, 0, 0), "Hips": (0, 0, 0)}), (1.5, {"Head": (0, 0, 9), "Hips": (0, 0, 3)}),
        (3.0, {"Head": (0, 0, 0), "Hips": (0, 0, 0)})]))
    clips.append(breathe("CashierIdleTalk", 2.0, {"LeftUpperArm": (-20, 0, 8), "LeftLowerArm": (-70, 0, 0)}, extra=[
        (0, {"RightUpperArm": (-30, 0, 6), "RightLowerArm": (-60, 0, 0), "Head": (0, 0, 0)}),
        (0.6, {"RightUpperArm": (-48, 0, 14), "RightLowerArm": (-92, 0, 0), "Head": (8, 0, 0)}),
        (1.3, {"RightUpperArm": (-34, 0, 4), "RightLowerArm": (-70, 0, 0), "Head": (0, 0, 0)}),
        (2.0, {"RightUpperArm": (-30, 0, 6), "RightLowerArm": (-60, 0, 0), "Head": (0, 0, 0)})]))
    counter = {"LeftUpperArm": (-30, 0, 4), "RightUpperArm": (-30, 0, -4),
               "LeftLowerArm": (-48, 0, 0), "RightLowerArm": (-48, 0, 0), "Spine": (6, 0, 0)}
    clips.append(breathe("CashierIdleCounterA", 3.0, counter))
    clips.append(breathe("CashierIdleCounterB", 3.0, counter, extra=[
        (0, {"Head": (0, 0, 0)}), (1.0, {"Head": (0, 32, 0)}), (2.0, {"Head": (0, -32, 0)}), (3.0, {"Head": (0, 0, 0)})]))
    clips.append(clip("CashierWalkCV", walk_keys(arms=False, held=CV_ARMS), length=2.0, loop=True))
    clips.append(clip("CashierWalkCVSad", walk_keys(arms=False, held=CV_ARMS, spine=(8, 0, 0),
                                                    head=[(0, (26, 0, 0)), (2.0, (26, 0, 0))]), length=2.0, loop=True))
    scan = {"RightLowerArm": (-72, 0, 0), "LeftUpperArm": (-30, 0, 4), "LeftLowerArm": (-50, 0, 0), "Head": (20, 0, 0),
            "Spine": (6, 0, 0)}
    clips.append(clip("CashierWorking", [(0, merge(stand(), scan, {"RightUpperArm": (-42, -18, 0)})),
                                         (0.5, {"RightUpperArm": (-42, 22, 0)}),
                                         (1.0, {"RightUpperArm": (-42, -18, 0)})], length=1.0, loop=True))

    # ---- tourists: three more idle poses, the selfie (phone held up) and talking
    clips.append(breathe("TouristIdleLookUp", 3.0, {"Head": (-24, 0, 0), "Neck": (-8, 0, 0)}))
    clips.append(breathe("TouristIdleHandsOnHips", 3.0, {"LeftUpperArm": (-8, 0, -38), "RightUpperArm": (-8, 0, 38),
                                                         "LeftLowerArm": (-80, 0, 0), "RightLowerArm": (-80, 0, 0)}))
    clips.append(breathe("TouristIdlePoint", 3.0, {"RightUpperArm": (-95, -20, 0), "RightLowerArm": (-6, 0, 0),
                                                   "Head": (0, -18, 0)}))
    selfie = {"RightUpperArm": (-125, 25, 0), "RightLowerArm": (-35, 0, 0), "Head": (-10, 18, 6),
              "LeftUpperArm": (0, 0, -20)}
    clips.append(clip("TakeSelfie", [(0, stand()), (0.4, merge(stand(), selfie)), (1.4, merge(stand(), selfie, {"Head": (-10, 18, -8)})),
                                     (1.6, merge(stand(), selfie)), (2.0, stand())], length=2.0))
    clips.append(breathe("Talk", 2.0, {}, extra=[
        (0, {"RightUpperArm": (-25, 0, 4), "RightLowerArm": (-55, 0, 0), "LeftUpperArm": (-20, 0, -4),
             "LeftLowerArm": (-50, 0, 0), "Head": (0, 0, 0)}),
        (0.7, {"RightUpperArm": (-45, 0, 16), "RightLowerArm": (-85, 0, 0), "Head": (6, 10, 0)}),
        (1.3, {"LeftUpperArm": (-42, 0, -14), "LeftLowerArm": (-80, 0, 0), "Head": (6, -10, 0)}),
        (2.0, {"RightUpperArm": (-25, 0, 4), "RightLowerArm": (-55, 0, 0), "LeftUpperArm": (-20, 0, -4),
               "LeftLowerArm": (-50, 0, 0), "Head": (0, 0, 0)})]))
    return clips


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "assets", "anim", "clips", "people.json")
    doc = {"clips": people_clips()}
    text = "{\"clips\": [\n" + ",\n".join(json.dumps(c, separators=(", ", ": ")) for c in doc["clips"]) + "\n]}\n"
    with open(out, "w") as f:
        f.write(text)
    if "--list" in sys.argv:
        for c in doc["clips"]:
            print(c["name"])


if __name__ == "__main__":
    main()
