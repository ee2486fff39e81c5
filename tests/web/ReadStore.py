#!/usr/bin/env python3
"""Reads a settings store as SQLite sees it, for the browser tests: its integrity check and
every setting, as JSON on the standard output.

    python3 tests/web/ReadStore.py FILE
"""
import json
import sqlite3
import sys

connection = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
integrity = connection.execute("PRAGMA integrity_check").fetchone()[0]
values = dict(connection.execute("SELECT key, value FROM settings")) if integrity == "ok" else {}
print(json.dumps({"integrity": integrity, "values": values}))
