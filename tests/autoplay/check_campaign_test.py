#!/usr/bin/env python3
"""scripts/check-campaign against a stand-in executable that prints fixture tables: a good
campaign passes; each way a campaign can go wrong fails, naming the level and why; the
countdowns come from the fixture's own gameplay scene and configuration, and --levels, the
recording and the asset folder reach the executable as the check passed them."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

check = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "check-campaign"

# Stands in for canopy: prints $FAKE_BOT (and writes the recording) for --autoplay, and
# $FAKE_REPLAY for --replay of that same recording, with their exit statuses.
FAKE = r'''#!/usr/bin/env python3
import os, sys
args = sys.argv[1:]
assets = args[args.index("--asset-dir") + 1]
if not os.path.isdir(assets):
    sys.exit("no asset folder passed on")
if "--autoplay" in args:
    if args[args.index("--levels") + 1] != os.environ["FAKE_LEVELS"]:
        sys.exit("the levels were not passed on")
    if os.environ.get("FAKE_NO_RECORDING") != "1":
        open(args[args.index("--record") + 1], "w").write("canopy recording 1\n")
    sys.stdout.write(os.environ["FAKE_BOT"])
    sys.stderr.write(os.environ.get("FAKE_BOT_ERR", ""))
    sys.exit(int(os.environ.get("FAKE_BOT_EXIT", "0")))
if open(args[args.index("--replay") + 1]).read() != "canopy recording 1\n":
    sys.exit("not the bot's recording")
sys.stdout.write(os.environ["FAKE_REPLAY"])
sys.exit(int(os.environ.get("FAKE_REPLAY_EXIT", "0")))
'''

HEADER = "level  result  left  stars  cash\n"
# Countdowns of the fixture: 100, 60 and 150 seconds (not the game's).
GOOD = HEADER + ("1      completed   51  3     250\n"
                 "2      completed   31  3     550\n"
                 "3      completed   76  3     850\n")

# name: (levels, bot table, bot exit, replay table, replay exit, stderr, wanted lines)
CASES = {
    "every level completed with more than half left":
        ("1-3", GOOD, 0, GOOD, 0, "", []),
    "a level that timed out":
        ("1-3", GOOD.replace("2      completed   31  3     550",
                             "2      time up      0  0     250"), 1, None, 1, "",
         ["level 2: time up with 0 s left of its 60 s countdown"]),
    "a level failed":
        ("2-3", HEADER + "2      completed   31  3     550\n3      failed      90  0     550\n",
         1, None, 1, "", ["level 3: failed with 90 s left of its 150 s countdown"]),
    "exactly half of the countdown left":
        ("1-3", GOOD.replace("   31  ", "   30  "), 0, None, 0, "",
         ["level 2: completed with 30 s left of its 60 s countdown, not more than half"]),
    "a level the walkthrough does not cover":
        ("1-3", GOOD.replace("3      completed   76  3     850",
                             "3      not played: the walkthrough does not cover it yet"), 1,
         None, 1, "", ["level 3: not played: the walkthrough does not cover it yet",
                       "the bot's run exited 1"]),
    "a run that stopped before a level's end panel":
        ("1-3", HEADER + "1      completed   51  3     250\n", 1, None, 1,
         "[info] noise\ncanopy: the run stopped at level 2 before its end panel\n",
         ["level 2: no line in the bot's table (canopy: the run stopped at level 2",
          "level 3: no line in the bot's table"]),
    "a replay that prints another table":
        ("1-3", GOOD, 0, GOOD.replace("   76  3     850", "   75  3     850"), 0, "",
         ["level 3: the replay printed '3      completed   75  3     850' where the bot "
          "printed '3      completed   76  3     850'"]),
    "a replay that fails":
        ("1-3", GOOD, 0, HEADER, 1, "",
         ["the replay exited 1", "level 1: the replay printed '(nothing)'"]),
    "a crash before any table":
        ("1-3", "", 134, None, 0, "", ["the bot printed no table (exit 134)",
                                       "the bot's run wrote no recording to replay"]),
}


def assets(base):
    (base / "scenes").mkdir(parents=True)
    (base / "config").mkdir()
    (base / "scenes/build.json").write_text(json.dumps(
        {"scenes": [{"name": "splash", "file": "scenes/splash.json"},
                    {"name": "gameplay", "file": "scenes/gameplay.json"}]}))
    (base / "scenes/gameplay.json").write_text(json.dumps({"objects": [
        {"name": "GameManager"},
        {"name": "Level", "children": [{"name": "Timer", "components": [
            {"type": "Text"}, {"type": "TimeManager", "fields": {"mKestrel": "config/t.json"}}]}]}]}))
    (base / "config/t.json").write_text(json.dumps(
        {"type": "KestrelStudio", "fields": {"levelTimes": [100, 60, 150]}}))


failures = []
with tempfile.TemporaryDirectory() as scratch:
    base = pathlib.Path(scratch)
    fake = base / "canopy"
    fake.write_text(FAKE)
    fake.chmod(0o755)
    assets(base / "assets")
    for name, (levels, bot, bot_exit, replay, replay_exit, err, wanted) in CASES.items():
        env = dict(os.environ, FAKE_LEVELS=levels, FAKE_BOT=bot, FAKE_BOT_EXIT=str(bot_exit),
                   FAKE_REPLAY=bot if replay is None else replay,
                   FAKE_REPLAY_EXIT=str(replay_exit), FAKE_BOT_ERR=err)
        if not bot:
            env["FAKE_NO_RECORDING"] = "1"
        result = subprocess.run([sys.executable, str(check), "--levels", levels, "--canopy",
                                 str(fake), "--asset-dir", str(base / "assets")],
                                capture_output=True, text=True, env=env)
        if (result.returncode == 0) != (not wanted):
            failures.append(f"{name}: exit {result.returncode}\n{result.stderr}")
        for line in wanted:
            if f"check-campaign: {line}" not in result.stderr:
                failures.append(f"{name}: no '{line}' in\n{result.stderr}")
    # The countdowns come from the scene: a scene without its TimeManager is refused.
    (base / "assets/scenes/gameplay.json").write_text(json.dumps({"objects": []}))
    result = subprocess.run([sys.executable, str(check), "--levels", "1-3", "--canopy",
                             str(fake), "--asset-dir", str(base / "assets")],
                            capture_output=True, text=True, env=dict(os.environ, FAKE_BOT=GOOD))
    if result.returncode != 2 or "no TimeManager" not in result.stderr:
        failures.append(f"a scene without its countdowns: exit {result.returncode} "
                        f"{result.stderr!r}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
