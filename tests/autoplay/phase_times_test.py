#!/usr/bin/env python3
"""A run measured through CANOPY_PHASE_TIMES plays as an unmeasured one (the same table on the
standard output), and its report holds what the campaign benchmarks read: the frame count,
each of the game's services by phase, the bot's time and one line per frame of the bot's
loop, the gameplay scene's among them."""

import os
import subprocess
import sys
import tempfile

SERVICES = ["PhysicsWorld", "Navigation", "AnimationSystem", "Interface", "ImmediateGui"]


def main() -> int:
    canopy, levels = sys.argv[1], sys.argv[2]
    command = [canopy, "--headless", "--autoplay", "--levels", levels]
    plain = subprocess.run(command, capture_output=True, text=True, timeout=600)
    with tempfile.TemporaryDirectory() as tmp:
        report_file = os.path.join(tmp, "phases.txt")
        env = dict(os.environ, CANOPY_PHASE_TIMES=report_file)
        measured = subprocess.run(command, capture_output=True, text=True, timeout=600, env=env)
        with open(report_file, encoding="utf-8") as f:
            report = f.read().splitlines()
    if plain.returncode != 0 or measured.returncode != 0:
        print(f"exit codes {plain.returncode} and {measured.returncode}")
        return 1
    if plain.stdout != measured.stdout:
        print("the measured run's table differs:\n" + plain.stdout + measured.stdout)
        return 1
    figures = {}
    frames = []
    for line in report:
        words = line.split()
        if words[0] == "frame":
            frames.append(words[1])
        else:
            figures[words[0]] = float(words[1])
    problems = []
    if figures.get("frames") != len(frames):
        problems.append(f"frames {figures.get('frames')} but {len(frames)} frame lines")
    if "gameplay" not in frames:
        problems.append("no frame of the gameplay scene")
    for name in ["frame_seconds", "bot", "hooks.interfaceSteps", "runtime.sceneSwitches"]:
        if name not in figures:
            problems.append(f"no {name}")
    for service in SERVICES:
        if f"service.{service}.endFrame" not in figures:
            problems.append(f"no times of {service}")
    if figures.get("service.Navigation.endFrame", 0) <= 0:
        problems.append("the level's bake took no time")
    print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
