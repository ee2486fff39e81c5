#!/usr/bin/env python3
"""The bot plays the levels its walkthrough covers, records its inputs, and a replay of the
recording with no bot prints the same table: every level completed, both runs exit 0."""

import os
import subprocess
import sys
import tempfile


def main() -> int:
    canopy, levels = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        recording = os.path.join(tmp, "run.rec")
        bot = subprocess.run([canopy, "--headless", "--seed", "3", "--autoplay", "--levels",
                              levels, "--record", recording],
                             capture_output=True, text=True, timeout=600)
        replay = subprocess.run([canopy, "--headless", "--replay", recording],
                                capture_output=True, text=True, timeout=600)
    print("bot:\n" + bot.stdout + "replay:\n" + replay.stdout)
    if bot.returncode != 0 or replay.returncode != 0:
        print(f"exit codes {bot.returncode} and {replay.returncode}\n{bot.stderr[-2000:]}")
        return 1
    if bot.stdout != replay.stdout:
        print("the replay's table differs from the bot's")
        return 1
    lines = bot.stdout.splitlines()
    first, _, last = levels.partition("-")
    wanted = int(last or first) - int(first) + 1
    played = [line.split() for line in lines[1:]]
    if len(played) != wanted or any(row[1] != "completed" for row in played):
        print(f"expected {wanted} completed levels")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
