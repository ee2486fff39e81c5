#!/usr/bin/env python3
"""The bot on a saved game (--data-dir): it reads its cash in the shop before the first level,
and when a level's reward covers a weapon it does not own it leaves the completion panel by
Menu, buys that weapon in the shop and plays on. The table and the store show the purchase,
and a replay of the recording on a copy of the same saved game prints the same table."""

import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

# As the game writes them: the knife and the sword owned, cash just short of the spear.
SAVED = {"playerCash": 2900, "firstLocked": 1, "secondLocked": 1, "levelTwo": 1}
TABLE = ["level  result  left  stars  cash",
         "1      completed",  # 2900 + 250 = 3150: the spear (3000) is bought after it
         "2      completed"]  # 150 + 300
CASH = ["3150", "450"]


def saved_game(folder):
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
               "WITHOUT ROWID")
    db.executemany("INSERT INTO settings VALUES (?, ?)", SAVED.items())
    db.commit()
    db.close()


def stored(folder):
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    values = dict(db.execute("SELECT key, value FROM settings"))
    db.close()
    return values


def main() -> int:
    canopy = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        played, replayed = os.path.join(tmp, "played"), os.path.join(tmp, "replayed")
        saved_game(played)
        shutil.copytree(played, replayed)
        recording = os.path.join(tmp, "run.rec")
        bot = subprocess.run([canopy, "--headless", "--seed", "5", "--autoplay", "--levels", "1-2",
                              "--data-dir", played, "--record", recording],
                             capture_output=True, text=True, timeout=600)
        replay = subprocess.run([canopy, "--headless", "--replay", recording,
                                 "--data-dir", replayed],
                                capture_output=True, text=True, timeout=600)
        after = stored(played)
    print("bot:\n" + bot.stdout + "replay:\n" + replay.stdout)
    if bot.returncode != 0 or replay.returncode != 0:
        print(f"exit codes {bot.returncode} and {replay.returncode}\n{bot.stderr[-2000:]}")
        return 1
    if bot.stdout != replay.stdout:
        print("the replay's table differs from the bot's")
        return 1
    lines = bot.stdout.splitlines()
    if len(lines) != len(TABLE) or lines[0] != TABLE[0]:
        print("expected a header and two levels")
        return 1
    for line, start, cash in zip(lines[1:], TABLE[1:], CASH):
        if not line.startswith(start) or line.split()[-1] != cash:
            print(f"expected {start!r} ending in cash {cash}: {line!r}")
            return 1
    if after.get("thirdLocked") != 1 or after.get("playerCash") != 450:
        print(f"the store does not hold the spear's purchase: {after}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
